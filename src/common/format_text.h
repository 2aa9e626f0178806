// Fills the placeholders of a message text from the Package.
//
// The texts come from the Package, so they are never handed to printf as a
// format: only "%s", "%d" and "%%" are recognised, each "%s" takes the text
// argument and each "%d" the number; anything else is copied as it stands.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

// arg_marks, when given, gets the bit of every byte of out that a "%s" put
// there set (bit i % 8 of byte i / 8; (capacity + 7) / 8 bytes): a caller
// that renders out as markup shows the argument as it is.
void FormatText(char* out, size_t capacity, const char* pattern, const char* text_arg,
                long number_arg, uint8_t* arg_marks = nullptr);

// Sets the bits of bytes [from, to) in marks, laid out as above.
void MarkBytes(uint8_t* marks, size_t from, size_t to);

}  // namespace tarnix
