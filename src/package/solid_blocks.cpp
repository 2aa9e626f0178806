/*
 * Looks up blocks and items directly in the bytes of a solid-block map. ItemTable checks that the
 * block table fits and returns where the item table starts; the other functions build on that
 * offset. CheckSolidMap tests the layout, while SolidPlaceOf makes the one check that needs an
 * item's size.
 */
#include "package/solid_blocks.h"

namespace tarnix {

namespace {
constexpr uint32_t kBlockRecord = 12;
constexpr uint32_t kItemRecord = 8;

// Offset of the item count, or 0 when the block table does not fit.
size_t ItemTable(ByteView map) {
  uint32_t blocks = 0;
  if (!map.U32(0, &blocks)) return 0;
  // Computed in 64 bits, since a large count times 12 would wrap in 32. Two blocks give 4 + 24 =
  // 28; a real offset is at least 4, so 0 can mean failure.
  uint64_t at = 4 + static_cast<uint64_t>(blocks) * kBlockRecord;
  if (at + 4 > map.size) return 0;
  return static_cast<size_t>(at);
}
}  // namespace

uint32_t SolidBlockCount(ByteView map) { return ItemTable(map) ? map.U32Or0(0) : 0; }

bool SolidBlockAt(ByteView map, uint32_t block, SolidBlock* out) {
  if (block >= SolidBlockCount(map)) return false;
  size_t at = 4 + static_cast<size_t>(block) * kBlockRecord;
  out->index = block;
  out->stream_offset = map.U32Or0(at);
  out->packed_size = map.U32Or0(at + 4);
  out->unpacked_size = map.U32Or0(at + 8);
  return true;
}

bool CheckSolidMap(ByteView map, uint32_t item_count) {
  size_t items = ItemTable(map);
  if (items == 0) return false;
  uint32_t n = 0, blocks = map.U32Or0(0);
  if (!map.U32(items, &n) || n != item_count) return false;
  // ItemTable guarantees items + 4 <= map.size, so the subtraction cannot go below zero; dividing
  // avoids an overflow of n * 8.
  if ((map.size - items - 4) / kItemRecord < n) return false;
  for (uint32_t b = 0; b < blocks; ++b) {
    size_t at = 4 + static_cast<size_t>(b) * kBlockRecord;
    if (map.U32Or0(at + 4) == 0 || map.U32Or0(at + 8) > kMaxSolidBlockOutput) return false;
  }
  for (uint32_t i = 0; i < n; ++i) {
    // Entries hold the block index plus one, so a value equal to blocks names the last block.
    if (map.U32Or0(items + 4 + static_cast<size_t>(i) * kItemRecord) > blocks) return false;
  }
  return true;
}

bool SolidPlaceOf(ByteView map, uint32_t item, uint32_t item_size, SolidPlace* out) {
  *out = SolidPlace{};
  size_t items = ItemTable(map);
  if (items == 0 || item >= map.U32Or0(items)) return true;
  size_t at = items + 4 + static_cast<size_t>(item) * kItemRecord;
  uint32_t block = 0, offset = 0;
  if (!map.U32(at, &block) || !map.U32(at + 4, &offset)) return true;
  if (block == 0) return true;
  if (!SolidBlockAt(map, block - 1, &out->block)) return false;
  out->in_block = true;
  out->offset = offset;
  // With 1000 unpacked bytes, an item of 100 at offset 900 fits and one of 101 does not; the
  // 64-bit sum cannot wrap.
  return static_cast<uint64_t>(offset) + item_size <= out->block.unpacked_size;
}

}  // namespace tarnix
