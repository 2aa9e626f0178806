// The NT family's list of moves at the next restart (the Session Manager's
// PendingFileRenameOperations, REG_MULTI_SZ): pairs of texts, the source as
// "\??\C:\path" and the destination as "!\??\C:\path" (replace) or "\??\..."
// or empty (delete), ended by an empty text. A rollback takes its own pair
// out again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

// Removes the first pair whose source names source (compared without regard
// to case, with or without the "\??\" prefix) and returns the list's new size
// in bytes; a list without such a pair keeps its size. Data that is not a
// well-formed list is left as it is.
size_t RemovePendingRename(uint8_t* list, size_t size, const char* source);

// True when the list holds no pair any more (only its terminators).
bool IsEmptyRenameList(const uint8_t* list, size_t size);

}  // namespace tarnix
