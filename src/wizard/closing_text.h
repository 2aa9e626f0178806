// The closing page's text, which the program carries itself.
#pragma once

#include <cstddef>

namespace tarnix {

constexpr size_t kClosingTextCapacity = 128;

// Writes the closing page's text into out.
void ClosingText(char* out, size_t capacity);

}  // namespace tarnix
