// The WININIT.INI line edits over arbitrary text and paths: the first byte
// gives the path's length, the path follows, the rest is the file's text.
// Each lies in a buffer of its exact size (the key's patch gets its room).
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

  // A replacement line's key: the text grows by the key's length less 3,
  // within its room, or stays as it was.
  const char* key = "C:\\WINDOWS\\SHARED.DLL";
  size_t room = std::strlen(key);
  std::unique_ptr<uint8_t[]> grown(new uint8_t[text_size + room]);
  if (text_size) std::memcpy(grown.get(), original, text_size);
  size_t n = PatchRenameKey(grown.get(), text_size, text_size + room, path.get(), key);
  if (n != 0 && n != text_size - 3 + room) __builtin_trap();
  if (n == 0 && text_size && std::memcmp(grown.get(), original, text_size) != 0) __builtin_trap();

  // A removed line leaves the text before it and after it as they were.
  if (text_size) std::memcpy(text.get(), original, text_size);
  size_t left = RemoveRenameLine(text.get(), text_size, key, path.get());
  if (left > text_size) __builtin_trap();
  size_t cut = text_size - left, same = 0;
  while (same < left && text[same] == original[same]) ++same;
  if (cut != 0 && std::memcmp(text.get() + same, original + same + cut, left - same) != 0) __builtin_trap();
  if (cut == 0 && same != left) __builtin_trap();
  return 0;
}
