// WININIT.INI lines of the [Rename] section, edited in the file's text: the
// profile functions cannot write a key twice (NUL for every deletion, or a
// shared file that another program also waits to replace), and would change
// or delete another program's line of the same key.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

// Deletion lines: written as "xyz=path" and then patched to "NUL=path".
// Overwrites "xyz" with "NUL" at the first "xyz=" that is followed by
// short_path. True when a line was patched.
bool PatchDeletionLine(uint8_t* text, size_t size, const char* short_path);

// Replacement lines: written as "xyz=source" and then given their key. The
// first line of the [Rename] section that is "xyz=" and short_source gets
// key instead of "xyz"; text holds size bytes in a buffer of capacity.
// Returns the new size, or 0 when there is no such line or no room.
size_t PatchRenameKey(uint8_t* text, size_t size, size_t capacity, const char* short_source, const char* key);

// Removes the first line of the [Rename] section that is key=value (without
// regard to case) with its line end, and returns the new size; the size
// stays when there is no such line.
size_t RemoveRenameLine(uint8_t* text, size_t size, const char* key, const char* value);

}  // namespace tarnix
