#include "engine/pending_renames.h"

#include <cstring>

#include "common/text.h"

namespace tarnix {

namespace {

// Length of the text at p, or -1 when it is not terminated before end.
ptrdiff_t TextLength(const uint8_t* p, const uint8_t* end) {
  const void* zero = std::memchr(p, 0, static_cast<size_t>(end - p));
  return zero ? static_cast<const uint8_t*>(zero) - p : -1;
}

bool NamesSource(const uint8_t* text, size_t n, const char* source) {
  size_t m = std::strlen(source);
  if (n >= 4 && std::memcmp(text, "\\??\\", 4) == 0) {
    text += 4;
    n -= 4;
  }
  char buffer[1024];
  if (n != m || n >= sizeof buffer) return false;
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return EqualsNoCase(buffer, source);
}

}  // namespace

size_t RemovePendingRename(uint8_t* list, size_t size, const char* source) {
  const uint8_t* end = list + size;
  for (uint8_t* p = list; p < end && *p != 0;) {
    ptrdiff_t a = TextLength(p, end);
    if (a < 0) return size;
    uint8_t* second = p + a + 1;
    if (second >= end) return size;
    ptrdiff_t b = TextLength(second, end);
    if (b < 0) return size;
    uint8_t* next = second + b + 1;
    if (NamesSource(p, static_cast<size_t>(a), source)) {
      size_t removed = static_cast<size_t>(next - p);
      std::memmove(p, next, static_cast<size_t>(end - next));
      return size - removed;
    }
    p = next;
  }
  return size;
}

bool IsEmptyRenameList(const uint8_t* list, size_t size) {
  for (size_t i = 0; i < size; ++i)
    if (list[i] != 0) return false;
  return true;
}

}  // namespace tarnix
