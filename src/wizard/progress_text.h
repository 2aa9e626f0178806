// The text side of the progress display: percentages and shortened paths.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

constexpr size_t kCurrentFileLimit = 30;

// The percentage reported after item index (0-based) of count items.
unsigned ItemPercentage(uint32_t index, uint32_t count);
// Shortens a path in place to about limit characters: head up to a
// backslash, "...", and the last component.
void ShortenPath(char* text, size_t limit);

}  // namespace tarnix
