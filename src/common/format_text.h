// Fills the placeholders of a message text from the Package.
//
// The texts come from the Package, so they are never handed to printf as a
// format: only "%s", "%d" and "%%" are recognised, each "%s" takes the text
// argument and each "%d" the number; anything else is copied as it stands.
#pragma once

#include <cstddef>

namespace tarnix {

void FormatText(char* out, size_t capacity, const char* pattern, const char* text_arg,
                long number_arg);

}  // namespace tarnix
