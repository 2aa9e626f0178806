#include "engine/pending_renames.h"

#include <cstring>

namespace tarnix {

namespace {

uint16_t UnitAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

uint16_t AsciiFolded(uint16_t c) { return c >= 'a' && c <= 'z' ? static_cast<uint16_t>(c - 'a' + 'A') : c; }

// Units of the text at p, or -1 when it is not terminated before end.
ptrdiff_t TextUnits(const uint8_t* p, const uint8_t* end) {
  for (ptrdiff_t n = 0; end - p >= 2; p += 2, ++n)
    if (UnitAt(p) == 0) return n;
  return -1;
}

bool NamesSource(const uint8_t* text, size_t n, const char16_t* source, size_t m) {
  constexpr uint16_t kPrefix[] = {'\\', '?', '?', '\\'};
  bool prefixed = n >= 4;
  for (size_t i = 0; prefixed && i < 4; ++i) prefixed = UnitAt(text + 2 * i) == kPrefix[i];
  if (prefixed) {
    text += 8;
    n -= 4;
  }
  if (n != m) return false;
  for (size_t i = 0; i < n; ++i)
    if (AsciiFolded(UnitAt(text + 2 * i)) != AsciiFolded(static_cast<uint16_t>(source[i]))) return false;
  return true;
}

}  // namespace

size_t RemovePendingRename(uint8_t* list, size_t size, const char16_t* source, size_t source_units) {
  // A last odd byte is no unit; it moves with the rest.
  const uint8_t* end = list + (size & ~size_t{1});
  for (uint8_t* p = list; end - p >= 2 && UnitAt(p) != 0;) {
    ptrdiff_t a = TextUnits(p, end);
    if (a < 0) return size;
    uint8_t* second = p + 2 * a + 2;
    ptrdiff_t b = TextUnits(second, end);
    if (b < 0) return size;
    uint8_t* next = second + 2 * b + 2;
    if (NamesSource(p, static_cast<size_t>(a), source, source_units)) {
      size_t removed = static_cast<size_t>(next - p);
      std::memmove(p, next, static_cast<size_t>(list + size - next));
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
