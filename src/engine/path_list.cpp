#include "engine/path_list.h"

#include <cstring>

#include "common/path_names.h"
#include "common/text.h"

namespace tarnix {

namespace {

size_t WithoutTrailingBackslash(const char* text, size_t n) {
  while (EndsWithSeparator(text, n)) --n;
  return n;
}

bool SameEntry(const char* a, size_t an, const char* b) {
  size_t bn = WithoutTrailingBackslash(b, std::strlen(b));
  an = WithoutTrailingBackslash(a, an);
  return an == bn && (an == 0 || EqualsNoCaseN(a, b, an));
}

// Calls visit(start, length) for every entry; stops when it returns true and
// gives back that entry's start, or nullptr.
template <typename Visit>
const char* FindEntry(const char* list, Visit visit) {
  const char* start = list;
  for (;;) {
    const char* end = std::strchr(start, ';');
    size_t n = end ? static_cast<size_t>(end - start) : std::strlen(start);
    if (visit(start, n)) return start;
    if (!end) return nullptr;
    start = end + 1;
  }
}

}  // namespace

bool PathListHas(const char* list, const char* entry) {
  return FindEntry(list, [&](const char* s, size_t n) { return n > 0 && SameEntry(s, n, entry); }) != nullptr;
}

size_t AddPathListEntry(const char* list, const char* entry, bool prepend, char* out, size_t capacity) {
  size_t ln = std::strlen(list), en = std::strlen(entry);
  bool separator = ln > 0 && (prepend ? list[0] != ';' : list[ln - 1] != ';');
  size_t total = ln + en + (separator ? 1 : 0);
  if (total + 1 > capacity) return 0;
  char* p = out;
  const char* first = prepend ? entry : list;
  const char* second = prepend ? list : entry;
  size_t fn = prepend ? en : ln, sn = prepend ? ln : en;
  std::memmove(p + fn + (separator ? 1 : 0), second, sn);  // list may be out itself
  if (first != out) std::memmove(p, first, fn);
  if (separator) p[fn] = ';';
  p[total] = '\0';
  return total;
}

bool RemovePathListEntry(const char* list, const char* entry, char* out, size_t capacity) {
  size_t ln = std::strlen(list);
  if (capacity < ln + 1) return false;
  size_t found_length = 0;
  const char* found = FindEntry(list, [&](const char* s, size_t n) {
    found_length = n;
    return n > 0 && SameEntry(s, n, entry);
  });
  if (!found) return false;
  size_t at = static_cast<size_t>(found - list);
  size_t cut_from = at, cut_to = at + found_length;
  // Take one separator with the entry: the one after it, else the one before.
  if (cut_to < ln) ++cut_to;
  else if (cut_from > 0) --cut_from;
  std::memmove(out, list, cut_from);
  std::memmove(out + cut_from, list + cut_to, ln - cut_to);
  out[cut_from + ln - cut_to] = '\0';
  return true;
}

}  // namespace tarnix
