#include "engine/item_authentication.h"

#include "common/mem_slot.h"
#include "package/item_digests.h"
#include "package/sha256.h"

namespace tarnix {

namespace {
constexpr size_t kReadBlock = 64 * 1024;
}

bool HasItemDigests(const SetupState& state) {
  return state.current_language >= 0 && state.current_language < kMaxLanguages &&
         !state.package.languages[state.current_language].item_digests.empty();
}

Authenticity CheckItemAuthenticity(const SetupState& state, uint32_t index, FileHandle file, uint64_t skip) {
  if (!HasItemDigests(state)) return Authenticity::kUnchecked;
  ByteView expected = ItemDigest(state.package.languages[state.current_language].item_digests.view(), index);
  MemSlot buffer;
  int64_t left = GetFileLength(file) - static_cast<int64_t>(skip);
  if (expected.size != kSha256Size || left < 0 || !buffer.Alloc(kReadBlock) ||
      SeekFromStart(file, static_cast<int64_t>(skip)) != static_cast<int64_t>(skip))
    return Authenticity::kForged;
  Sha256 hash;
  while (left > 0) {
    size_t n = left < static_cast<int64_t>(kReadBlock) ? static_cast<size_t>(left) : kReadBlock;
    if (ReadExact(file, buffer.data(), n) != 0) return Authenticity::kForged;
    hash.Update(buffer.data(), n);
    left -= static_cast<int64_t>(n);
  }
  uint8_t actual[kSha256Size];
  hash.Finish(actual);
  return CompareItemDigest(state, index, actual);
}

Authenticity CompareItemDigest(const SetupState& state, uint32_t index, const uint8_t* actual) {
  if (!HasItemDigests(state)) return Authenticity::kUnchecked;
  ByteView expected = ItemDigest(state.package.languages[state.current_language].item_digests.view(), index);
  if (expected.size != kSha256Size) return Authenticity::kForged;
  uint8_t difference = 0;
  for (size_t i = 0; i < kSha256Size; ++i) difference |= static_cast<uint8_t>(actual[i] ^ expected.data[i]);
  return difference == 0 ? Authenticity::kAuthentic : Authenticity::kForged;
}

}  // namespace tarnix
