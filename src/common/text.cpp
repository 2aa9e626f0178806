#include "common/text.h"

#include <cstring>

#include "common/path_names.h"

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

// Only one-byte characters have a case: the second byte of a double-byte
// character is compared as it is ("\x83\x41" is not "\x83\x61").
bool EqualsNoCaseN(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n;) {
    size_t size = CharSize(a, i, n);
    if (size == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else {
      if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
      if (a[i] == '\0') return true;
    }
    i += size;
  }
  return true;
}

bool EqualsNoCase(const char* a, const char* b) { return EqualsNoCaseN(a, b, static_cast<size_t>(-1)); }

bool AppendNumber(char* dst, size_t capacity, unsigned long value, int min_digits) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0 && n < 20);
  while (n < min_digits && n < 20) digits[n++] = '0';
  char text[24];
  for (int i = 0; i < n; ++i) text[i] = digits[n - 1 - i];
  text[n] = '\0';
  return AppendText(dst, capacity, text);
}

bool AppendSignedNumber(char* dst, size_t capacity, long value) {
  if (value >= 0) return AppendNumber(dst, capacity, static_cast<unsigned long>(value));
  return AppendText(dst, capacity, "-") &&
         AppendNumber(dst, capacity, 0ul - static_cast<unsigned long>(value));
}

const char* NamePart(const char* text) {
  const char* slash = LastSeparator(text);
  return slash ? slash + 1 : text;
}

}  // namespace tarnix
