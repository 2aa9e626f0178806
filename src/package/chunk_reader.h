// Reading one chunk's body into memory, stored or packed.
#pragma once

#include <cstdint>

#include "common/setup_state.h"
#include "package/package_format.h"

namespace tarnix {

struct ChunkHeader {
  uint16_t id = 0;
  uint16_t flags = 0;
  uint32_t length = 0;
  bool packed() const { return (flags & kChunkPacked) != 0; }
};

enum ChunkReadResult : int {
  kChunkOk = 0,
  kChunkReadFailed = 1,
  kChunkNoMemory = 5,
  kChunkUndecodable = 31,
};

bool ReadChunkHeader(FileHandle file, ChunkHeader* header);

// Reads the body that follows header into slot; size_out (optional) receives
// the content size. On failure the slot is empty.
[[nodiscard]] int LoadChunkBody(SetupState& state, FileHandle* file, const ChunkHeader& header,
                                MemSlot* slot, uint32_t* size_out);

}  // namespace tarnix
