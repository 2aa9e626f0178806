// WININIT.INI deletion lines: written as "xyz=path" and then patched to
// "NUL=path", since the profile functions cannot write a key named NUL twice.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

// Overwrites "xyz" with "NUL" at the first "xyz=" that is followed by
// short_path. True when a line was patched.
bool PatchDeletionLine(uint8_t* text, size_t size, const char* short_path);

}  // namespace tarnix
