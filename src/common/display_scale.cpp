#include "common/display_scale.h"

#include <cstdint>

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
  int64_t half = kDesignDpi / 2;
  int64_t r = scaled >= 0 ? (scaled + half) / kDesignDpi : -((-scaled + half) / kDesignDpi);
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return static_cast<int>(r);
}

}  // namespace tarnix
