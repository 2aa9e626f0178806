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
  size_t total = ln == 0 ? en : ln + 1 + en;
  if (total + 1 > capacity) return 0;
  if (ln == 0) {
    std::memmove(out, entry, en);
  } else if (prepend) {
    // A separator at the front stays there: ";A" becomes ";NEW;A", so that
    // removing NEW with the separator after it gives ";A" back.
    bool edge = list[0] == ';';
    std::memmove(out + en + 1, list, ln);  // list may be out itself
    std::memmove(out + (edge ? 1 : 0), entry, en);
    out[edge ? 0 : en] = ';';
  } else {
    // Likewise at the end: "A;" becomes "A;NEW;".
    bool edge = list[ln - 1] == ';';
    if (out != list) std::memmove(out, list, ln);
    std::memmove(out + ln + (edge ? 0 : 1), entry, en);
    out[edge ? ln + en : ln] = ';';
  }
  out[total] = '\0';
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
