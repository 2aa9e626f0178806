// The text side of the progress display: shortened paths.
#pragma once

#include <cstddef>

namespace tarnix {

constexpr size_t kCurrentFileLimit = 30;

// Shortens a path in place to about limit characters: head up to a
// backslash, "...", and the last component.
void ShortenPath(char* text, size_t limit);

}  // namespace tarnix
