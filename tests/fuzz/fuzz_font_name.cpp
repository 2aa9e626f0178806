// Reading a font's full name from an arbitrary file: fonts come from the
// Package, so their tables are outside input too.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/font_name.h"

using namespace tarnix;

namespace {
// The input file, removed when the process ends.
struct InputFile {
  std::string path;
  InputFile() {
    char name[] = "/tmp/fuzz-font-XXXXXX";
    close(mkstemp(name));
    path = name;
  }
  ~InputFile() { std::remove(path.c_str()); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static InputFile input;
  const std::string& path = input.path;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  char name[kFontNameCapacity];
  ReadFontName(path.c_str(), name);
  if (std::strlen(name) >= kFontNameCapacity) __builtin_trap();
  return 0;
}
