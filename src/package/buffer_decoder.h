// Decoding of one packed stream held in memory (method byte first) into one
// block of memory, for the decoding workers: no data reader, no message
// queue, no setup state, so that it may run on any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

// Told how many bytes of the output are final, every so often and at the
// end; returns false to stop the decode (a cancel).
class DecodeProgress {
 public:
  virtual bool Decoded(size_t bytes) = 0;

 protected:
  ~DecodeProgress() = default;
};

// Decodes into out, which holds `size` bytes. kDecodeOk when the stream or
// its input ended (*made may then be less than the size, as with a cut
// stream: the size check that follows tells); kDecodeOverflow when it fills
// the size and goes on (give one byte of room more than the expected size
// to tell a longer stream); kDecodeBadData, kDecodeNoMemory; kDecodeStopped
// when the progress asked to stop. *made counts the final bytes in every
// case. LZMA reports its progress in steps, the others at the end.
constexpr int kDecodeStopped = 5;
constexpr int kDecodeOverflow = 6;
[[nodiscard]] int DecodeBuffer(const uint8_t* packed, size_t n, uint8_t* out, size_t size, size_t* made,
                               DecodeProgress* progress);

}  // namespace tarnix
