#include "engine/path_ops.h"

#include <cstring>

#include "common/text.h"

namespace tarnix {

void AddTrailingBackslash(char* path, size_t capacity) {
  size_t n = strnlen(path, capacity);
  if (n == 0 || path[n - 1] == '\\') return;
  AppendText(path, capacity, "\\");
}

int RemoveTrailingBackslash(char* path) {
  size_t n = std::strlen(path);
  if (n > 3 && path[n - 1] == '\\') path[n - 1] = '\0';
  return 0;
}

bool ReplaceExtension(char* path, size_t capacity, const char* ext) {
  char* dot = std::strrchr(path, '.');
  if (dot != nullptr && std::strchr(dot, '\\') == nullptr) *dot = '\0';
  return AppendText(path, capacity, ext);
}

}  // namespace tarnix
