// A raw LZMA stream decoder into one caller-owned block: five property
// bytes (lc/lp/pb and the dictionary size), then the range-coded data,
// ended by the end marker.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

constexpr size_t kLzmaPropertiesSize = 5;
// Largest dictionary a stream may ask for. The builder never writes more;
// beyond it a Package is damaged or hostile, not a reason to allocate.
constexpr uint32_t kMaxLzmaDictionary = 64u << 20;

class LzmaDecoder {
 public:
  enum Result : int { kOk = 0, kEnded = 1, kBadData = 2, kNoMemory = 3 };

  LzmaDecoder() = default;
  ~LzmaDecoder();
  LzmaDecoder(const LzmaDecoder&) = delete;
  LzmaDecoder& operator=(const LzmaDecoder&) = delete;

  // Decodes a whole stream into one caller-owned block of out_size bytes,
  // which serves as the dictionary too: no second copy, no dictionary of
  // its own. RunInto goes on from where it stopped, up to `limit` bytes of
  // the block; *made counts every byte of the block so far. kEnded once
  // the end marker was read; at the limit of the whole block only the end
  // marker may follow.
  [[nodiscard]] Result StartInto(const uint8_t* properties, size_t size, uint8_t* out, size_t out_size);
  [[nodiscard]] Result RunInto(const uint8_t* in, size_t in_size, size_t* in_used, size_t limit,
                               size_t* made);

 private:
  void Release();
  void* state_ = nullptr;
  uint32_t dictionary_ = 0;
};

}  // namespace tarnix
