// The version resource reader follows offsets from files of the building
// machine; any bytes must end in a result or nothing, never a stray read.
#include <cstddef>
#include <cstdint>

#include "tarnix_pack/pe_version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tarnix_pack::ReadPeVersion(data, size);
  return 0;
}
