#include "engine/wininit_patch.h"

#include <cstring>

namespace tarnix {

bool PatchDeletionLine(uint8_t* text, size_t size, const char* short_path) {
  size_t n = std::strlen(short_path);
  if (size <= 4) return false;
  for (size_t i = 0; i + 4 <= size; ++i) {
    if (std::memcmp(text + i, "xyz=", 4) != 0) continue;
    if (size - (i + 4) < n || std::memcmp(text + i + 4, short_path, n) != 0) continue;
    std::memcpy(text + i, "NUL", 3);
    return true;
  }
  return false;
}

}  // namespace tarnix
