// The NT family's list of moves at the next restart (the Session Manager's
// PendingFileRenameOperations, REG_MULTI_SZ): pairs of texts, the source as
// "\??\C:\path" and the destination as "!\??\C:\path" (replace) or "\??\..."
// or empty (delete), ended by an empty text. A rollback takes its own pair
// out again. The list is handled as the registry keeps it, in UTF-16LE: a
// round trip through the ANSI code page would spoil other programs' names
// that it cannot spell.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

// Removes the first pair whose source names source (source_units UTF-16
// units, compared without regard to the case of ASCII letters, with or
// without the "\??\" prefix) and returns the list's new size in bytes; a
// list without such a pair keeps its size. Data that is not a well-formed
// list is left as it is.
size_t RemovePendingRename(uint8_t* list, size_t size, const char16_t* source, size_t source_units);

// True when the list holds no pair any more (only its terminators).
bool IsEmptyRenameList(const uint8_t* list, size_t size);

}  // namespace tarnix
