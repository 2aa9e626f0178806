#include <gtest/gtest.h>

#include "common/wide_division.h"

#include <cstdint>

namespace tarnix {
namespace {

TEST(DivideWide, MatchesNativeDivision) {
  constexpr uint64_t kMax = ~uint64_t{0};
  struct Case {
    uint64_t dividend, divisor;
  } cases[] = {
      {0, 1},
      {0, kMax},
      {7, 1},
      {7, 7},
      {6, 7},
      {100, 96},
      {0xFFFFFFFFu, 3},                          // the 32-bit path at its top
      {uint64_t{1} << 32, 96},                   // just past it
      {0x123456789ABCDEFull, 10},
      {kMax, 1},
      {kMax, 10},
      {kMax, 0xFFFFFFFFu},
      {kMax, uint64_t{1} << 32},
      {kMax, (uint64_t{1} << 32) + 1},
      {kMax, kMax},
      {kMax - 1, kMax},
      {kMax, (uint64_t{1} << 63) + 1},            // the remainder's top bit shifts out
      {(uint64_t{1} << 63) + 5, (uint64_t{1} << 63) + 1},
      {uint64_t{1} << 63, 3},
      {0x00000005FFFFFFFFull, 0x0000000300000000ull},
  };
  for (const Case& c : cases) {
    WideQuotient q = DivideWide(c.dividend, c.divisor);
    EXPECT_EQ(q.quotient, c.dividend / c.divisor) << c.dividend << " / " << c.divisor;
    EXPECT_EQ(q.remainder, c.dividend % c.divisor) << c.dividend << " % " << c.divisor;
  }
}

TEST(DivideWide, ByZeroGivesZero) {
  WideQuotient q = DivideWide(12345, 0);
  EXPECT_EQ(q.quotient, 0u);
  EXPECT_EQ(q.remainder, 0u);
}

}  // namespace
}  // namespace tarnix
