#include "engine/path_ops.h"

#include <cstring>

#include "common/path_names.h"
#include "common/text.h"

namespace tarnix {

void AddTrailingBackslash(char* path, size_t capacity) {
  size_t n = strnlen(path, capacity);
  if (n == 0 || EndsWithSeparator(path, n)) return;
  AppendText(path, capacity, "\\");
}

int RemoveTrailingBackslash(char* path) {
  size_t n = std::strlen(path);
  if (n > 3 && EndsWithSeparator(path, n)) path[n - 1] = '\0';
  return 0;
}

bool ReplaceExtension(char* path, size_t capacity, const char* ext) {
  // The last dot after the last separator, read character by character.
  char* dot = nullptr;
  for (char* p = path; *p; p += NextChar(p) - p) {
    if (*p == '.') dot = p;
    if (*p == '\\') dot = nullptr;
  }
  if (dot != nullptr) *dot = '\0';
  return AppendText(path, capacity, ext);
}

}  // namespace tarnix
