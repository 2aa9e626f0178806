// Helpers for zero-terminated 8-bit texts in fixed-capacity buffers.
#pragma once

#include <cstddef>

namespace tarnix {

constexpr size_t kPathCapacity = 260;
constexpr size_t kLongPathCapacity = 520;

// Copies src into dst (capacity bytes, terminator included), cutting it to
// fit. Returns false when it had to cut. A capacity of 0 writes nothing.
bool CopyText(char* dst, size_t capacity, const char* src);
// Same, for the first count characters of src.
bool CopyTextN(char* dst, size_t capacity, const char* src, size_t count);
// Appends src to the text in dst, cutting it to fit; false when it had to cut.
bool AppendText(char* dst, size_t capacity, const char* src);
// Compares without regard to the case of the letters A-Z only.
bool EqualsNoCase(const char* a, const char* b);
bool EqualsNoCaseN(const char* a, const char* b, size_t n);
char AsciiUpper(char c);
// Appends value in decimal, with leading zeros up to min_digits.
bool AppendNumber(char* dst, size_t capacity, unsigned long value, int min_digits = 1);
bool AppendSignedNumber(char* dst, size_t capacity, long value);
// The part after the last backslash (the whole text without one).
const char* NamePart(const char* text);

}  // namespace tarnix
