// Lists of folders separated by ';', as in the PATH variable. An entry
// equals another when they differ only in the case of A-Z and a trailing
// backslash. The lists are edited so that every other entry stays exactly as
// it was, empty entries included.
#pragma once

#include <cstddef>

namespace tarnix {

bool PathListHas(const char* list, const char* entry);

// Writes list with entry added at its end (or its front) into out; returns
// the length of the result, or 0 when it does not fit in capacity.
size_t AddPathListEntry(const char* list, const char* entry, bool prepend, char* out, size_t capacity);

// Writes list without the first entry equal to entry into out (capacity at
// least the list's length + 1); false when the list has no such entry.
bool RemovePathListEntry(const char* list, const char* entry, char* out, size_t capacity);

}  // namespace tarnix
