// The few Package limits that size the run's own record: the state holds a
// slot per language and the page a preview shows.
#pragma once

#include <cstdint>

namespace tarnix {

constexpr int kMaxLanguages = 16;

// The preview marker's page number that means "the whole page sequence".
constexpr uint16_t kNormalSequence = 0xFFFF;

}  // namespace tarnix
