#include "common/display_scale.h"

#include <cstdint>

#include "common/wide_division.h"

namespace tarnix {

namespace {
constexpr int kLargestDpi = 960;  // ten times the design: more is a broken display report
}

int ScaleDpiFor(int display_dpi) {
  if (display_dpi < kDesignDpi) return kDesignDpi;
  return display_dpi > kLargestDpi ? kLargestDpi : display_dpi;
}

int ScalePixels(int v, int dpi) {
  if (dpi == kDesignDpi) return v;
  int64_t scaled = int64_t{v} * dpi;
  uint64_t magnitude = scaled >= 0 ? static_cast<uint64_t>(scaled) : 0 - static_cast<uint64_t>(scaled);
  int64_t q = static_cast<int64_t>(DivideWide(magnitude + kDesignDpi / 2, kDesignDpi).quotient);
  int64_t r = scaled >= 0 ? q : -q;
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return static_cast<int>(r);
}

}  // namespace tarnix
