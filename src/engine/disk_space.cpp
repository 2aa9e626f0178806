#include "engine/disk_space.h"

#include "common/wide_division.h"

namespace tarnix {

uint64_t RoundedSize(uint64_t size, uint64_t cluster) {
  if (cluster == 0) return size;
  return DivideWide(size + cluster - 1, cluster).quotient * cluster;
}

bool TooLittleRoom(uint64_t total, uint64_t largest, uint32_t free_kib) {
  if (free_kib == kFreeSpaceUnknown) return false;
  uint64_t needed = (total + largest) / 1024;
  return needed >= free_kib;
}

uint32_t FreeKiBFromBytes(uint64_t free_bytes) {
  if (free_bytes >= (uint64_t{1} << 42)) return kFreeSpaceHuge;
  return static_cast<uint32_t>(free_bytes / 1024);
}

}  // namespace tarnix
