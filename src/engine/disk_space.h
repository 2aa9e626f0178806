// The arithmetic of the disk space check.
#pragma once

#include <cstdint>

namespace tarnix {

constexpr uint32_t kFreeSpaceUnknown = 0xFFFFFFFF;
constexpr uint32_t kFreeSpaceHuge = 0xFFFFFFFE;  // 4 TiB or more

// size rounded up to whole clusters of cluster bytes; 0 stays 0.
uint64_t RoundedSize(uint64_t size, uint64_t cluster);
// True when total bytes plus the largest item (counted once more) do not fit
// into free_kib. Sums are 64-bit, so installs beyond 4 GiB are judged right.
bool TooLittleRoom(uint64_t total, uint64_t largest, uint32_t free_kib);
// Free KiB from free bytes, with the 4 TiB ceiling.
uint32_t FreeKiBFromBytes(uint64_t free_bytes);

}  // namespace tarnix
