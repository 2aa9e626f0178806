// The full name of a TrueType font, from its Macintosh name record.
#pragma once

#include <cstddef>

namespace tarnix {

constexpr size_t kFontNameCapacity = 520;

// Fills buffer (520 bytes) with the font's full name, or the empty text.
void ReadFontName(const char* path, char* buffer);

}  // namespace tarnix
