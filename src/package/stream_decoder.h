// Decoding of packed streams (method byte + zlib or bzip2 stream; LZMA streams are
// decoded whole, see buffer_decoder.h) into memory
// or into a file, reading the input through the data reader.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/setup_state.h"

namespace tarnix {

enum DecodeResult : int {
  kDecodeOk = 0,
  kDecodeBadData = 1,
  kDecodeNoMemory = 2,
  kDecodeReadError = 3,
  kDecodeWriteError = 4,
};

constexpr size_t kDecodeInputBlock = 8192;
constexpr size_t kDecodeOutputBlock = 12288;

// Stage codes of the decoder status word (high byte of its low word).
namespace stage {
constexpr uint32_t kZlibFile = 0x10;
constexpr uint32_t kBzip2File = 0x20;
constexpr uint32_t kZlibMemory = 0x30;
constexpr uint32_t kBzip2Memory = 0x40;
}  // namespace stage

[[nodiscard]] int DecodeToMemory(SetupState& state, uint8_t* destination, FileHandle* input,
                                 size_t capacity, uint32_t packed_length);
// A stream that decodes to more than limit bytes is bad data: it stops there,
// before the disk fills, whatever its packed length (0 reads to the file's end).
constexpr uint64_t kNoOutputLimit = ~uint64_t{0};
[[nodiscard]] int DecodeToFile(SetupState& state, FileHandle output, FileHandle* input,
                               uint32_t packed_length, uint32_t* written, uint32_t* checksum,
                               uint64_t limit = kNoOutputLimit);

}  // namespace tarnix
