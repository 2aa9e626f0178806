// How far the installation has come, as the progress reports give it.
#pragma once

#include <cstdint>

namespace tarnix {

// The percentage reported after item index (0-based) of count items.
unsigned ItemPercentage(uint32_t index, uint32_t count);

}  // namespace tarnix
