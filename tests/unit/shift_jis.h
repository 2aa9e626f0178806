// Shift-JIS (code page 932) as the system's code page, for the tests of
// paths with double-byte characters: "\x95\x5C" is one character whose
// second byte is a backslash, "\x83\x7C" one whose second byte is '|'.
#pragma once

#include "common/path_names.h"

namespace tarnix::testing {

// The first bytes of its double-byte characters.
inline bool ShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The Shift-JIS rule while it lives; a code page of one byte a character
// after it.
struct ShiftJisCodePage {
  ShiftJisCodePage() { SetLeadByteTest(ShiftJisLeadByte); }
  ~ShiftJisCodePage() { SetLeadByteTest(nullptr); }
  ShiftJisCodePage(const ShiftJisCodePage&) = delete;
  ShiftJisCodePage& operator=(const ShiftJisCodePage&) = delete;
};

}  // namespace tarnix::testing
