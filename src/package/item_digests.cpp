#include "package/item_digests.h"

namespace tarnix {

bool CheckItemDigests(ByteView chunk) {
  if (!chunk.Has(0, 4)) return false;
  uint64_t count = chunk.U32Or0(0);
  return chunk.size == 4 + count * kItemDigestSize;
}

ByteView ItemDigest(ByteView chunk, uint32_t index) {
  if (!CheckItemDigests(chunk) || index >= chunk.U32Or0(0)) return ByteView{};
  return ByteView{chunk.data + 4 + static_cast<size_t>(index) * kItemDigestSize, kItemDigestSize};
}

}  // namespace tarnix
