#include "common/wide_division.h"

namespace tarnix {

WideQuotient DivideWide(uint64_t dividend, uint64_t divisor) {
  WideQuotient r{0, 0};
  if (divisor == 0) return r;
  if ((dividend | divisor) >> 32 == 0) {
    uint32_t n = static_cast<uint32_t>(dividend), d = static_cast<uint32_t>(divisor);
    r.quotient = n / d;
    r.remainder = n % d;
    return r;
  }
  // Long division a bit at a time; the remainder's top bit, shifted out,
  // still counts, as a divisor above 2^63 can leave it set.
  for (int bit = 63; bit >= 0; --bit) {
    bool carry = (r.remainder >> 63) != 0;
    r.remainder = r.remainder << 1 | ((dividend >> bit) & 1);
    if (carry || r.remainder >= divisor) {
      r.remainder -= divisor;
      r.quotient |= uint64_t{1} << bit;
    }
  }
  return r;
}

}  // namespace tarnix
