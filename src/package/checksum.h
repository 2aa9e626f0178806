// The rotate-left-and-add checksum of decoded file data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

// The checksum continued over n more bytes.
uint32_t UpdateChecksum(uint32_t sum, const uint8_t* bytes, size_t n);

// Lets the checksum use SSE2. Only the Win32 start-up can tell whether both
// the processor and the system support it, so it stays off until then.
void UseWideChecksum(bool enable);

}  // namespace tarnix
