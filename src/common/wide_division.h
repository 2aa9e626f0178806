#pragma once

#include <cstdint>

namespace tarnix {

// Unsigned 64-bit division without libgcc: on i686 a `/` or `%` of 64-bit
// operands links its division routines, 1.7 KiB of the setup for the few
// sizes, percentages and layouts that need one. Not for loops over data.
struct WideQuotient {
  uint64_t quotient;
  uint64_t remainder;
};

// A divisor of 0 gives {0, 0}; callers divide by what they checked.
WideQuotient DivideWide(uint64_t dividend, uint64_t divisor);

}  // namespace tarnix
