#include "common/text.h"

#include <cstring>

namespace tarnix {

bool CopyTextN(char* dst, size_t capacity, const char* src, size_t count) {
  if (capacity == 0) return count == 0;
  size_t n = count < capacity - 1 ? count : capacity - 1;
  std::memmove(dst, src, n);
  dst[n] = '\0';
  return n == count;
}

bool CopyText(char* dst, size_t capacity, const char* src) {
  return CopyTextN(dst, capacity, src, std::strlen(src));
}

bool AppendText(char* dst, size_t capacity, const char* src) {
  size_t used = strnlen(dst, capacity);
  if (used >= capacity) return false;
  return CopyText(dst + used, capacity - used, src);
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsNoCaseN(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

bool EqualsNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    if (AsciiUpper(*a) != AsciiUpper(*b)) return false;
    if (*a == '\0') return true;
  }
}

const char* LastBackslash(const char* text) { return std::strrchr(text, '\\'); }
char* LastBackslash(char* text) { return std::strrchr(text, '\\'); }

const char* NamePart(const char* text) {
  const char* slash = LastBackslash(text);
  return slash ? slash + 1 : text;
}

}  // namespace tarnix
