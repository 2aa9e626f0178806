// A font description as the Package stores it: the 60 bytes of a LOGFONTA.
#pragma once

#include <windows.h>

#include "common/byte_reader.h"

namespace tarnix {

// Reads the description field by field; false when the bytes are too few.
// The face name always ends with a terminator.
bool ReadLogFont(ByteView bytes, LOGFONTA* font);

}  // namespace tarnix
