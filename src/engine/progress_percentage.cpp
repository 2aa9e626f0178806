#include "engine/progress_percentage.h"

#include "common/wide_division.h"

namespace tarnix {

unsigned ItemPercentage(uint32_t index, uint32_t count) {
  if (count == 0) return 100;
  return static_cast<unsigned>(DivideWide(static_cast<uint64_t>(index) * 100 + 100, count).quotient);
}

}  // namespace tarnix
