// A raw LZMA stream decoder over caller-owned buffers: five property bytes
// (lc/lp/pb and the dictionary size), then the range-coded data, ended by
// the end marker or by the known output size.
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

  // Reads the properties and allocates the dictionary.
  [[nodiscard]] Result Start(const uint8_t* properties, size_t size);
  // Decodes from in into out. *in_used and *out_made say how much of each
  // was taken. kEnded once the end marker has been read. With no room
  // (out_size 0) only the end marker may follow.
  [[nodiscard]] Result Run(const uint8_t* in, size_t in_size, size_t* in_used, uint8_t* out,
                           size_t out_size, size_t* out_made);
  uint32_t dictionary_size() const { return dictionary_; }

 private:
  void Release();
  void* state_ = nullptr;
  uint32_t dictionary_ = 0;
};

}  // namespace tarnix
