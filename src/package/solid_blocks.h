// The solid-block map of a file list (chunk 6100, after the FileList of its
// language): which items share one LZMA stream, and where in its output each
// one starts.
//
//   u32 B; B x { u32 stream offset, u32 packed size, u32 unpacked size }
//   u32 N (the file list's item count); N x { u32 block + 1 (0: a stream of
//   its own), u32 offset in the block's output }
//
// An item of a block keeps its size and checksum in the file list; its data
// offset and packed size there are the block's.
#pragma once

#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

// Largest block output the setup decodes: the builder writes at most 64 MiB.
constexpr uint32_t kMaxSolidBlockOutput = 256u << 20;

struct SolidBlock {
  uint32_t index = 0;
  uint32_t stream_offset = 0;
  uint32_t packed_size = 0;
  uint32_t unpacked_size = 0;
};

struct SolidPlace {
  bool in_block = false;
  SolidBlock block;
  uint32_t offset = 0;  // of the item's first byte in the block's output
};

// False when the map breaks its layout, names a block that is not there, or
// counts other items than the file list.
bool CheckSolidMap(ByteView map, uint32_t item_count);
uint32_t SolidBlockCount(ByteView map);
bool SolidBlockAt(ByteView map, uint32_t block, SolidBlock* out);
// Where item i's data is; an item that the map does not name (or no map) is
// a stream of its own. A place whose item does not fit in its block is
// refused (false), as the data would be.
bool SolidPlaceOf(ByteView map, uint32_t item, uint32_t item_size, SolidPlace* out);

}  // namespace tarnix
