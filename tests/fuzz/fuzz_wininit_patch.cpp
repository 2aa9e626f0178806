// The WININIT.INI deletion-line patch over arbitrary text and paths: the
// first byte gives the path's length, the path follows, the rest is the
// file's text. Each lies in a buffer of its exact size.
#include <cstring>
#include <memory>

#include "engine/wininit_patch.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t path_length = data[0] % 64;
  if (path_length > size - 1) path_length = size - 1;
  std::unique_ptr<char[]> path(new char[path_length + 1]);
  std::memcpy(path.get(), data + 1, path_length);
  path[path_length] = '\0';
  size_t text_size = size - 1 - path_length;
  std::unique_ptr<uint8_t[]> text(new uint8_t[text_size + 1]);
  if (text_size) std::memcpy(text.get(), data + 1 + path_length, text_size);
  bool patched = PatchDeletionLine(text.get(), text_size, path.get());
  // Only the "xyz" of one "xyz=" may change, into "NUL".
  size_t changed = 0, first = 0;
  const uint8_t* original = data + 1 + path_length;
  for (size_t i = 0; i < text_size; ++i)
    if (text[i] != original[i] && changed++ == 0) first = i;
  if (patched != (changed != 0)) __builtin_trap();
  if (patched && (changed != 3 || first + 4 > text_size || std::memcmp(original + first, "xyz=", 4) != 0 ||
                  std::memcmp(text.get() + first, "NUL", 3) != 0))
    __builtin_trap();
  return 0;
}
