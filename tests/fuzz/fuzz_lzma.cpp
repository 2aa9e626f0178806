// Decodes the fuzzer's bytes as an LZMA stream (properties first) twice: once
// in one call with room for everything, once in small, uneven steps of
// input and output. Both must agree byte for byte, and neither may read or
// write out of bounds, whatever the stream holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "package/lzma_decoder.h"

using tarnix::LzmaDecoder;

namespace {

constexpr size_t kOutputLimit = 1 << 20;

// Keeps the dictionary small, so that runs stay fast; the size check of
// larger ones is a unit test's.
void LimitDictionary(uint8_t* props) {
  props[3] &= 0x0F;
  props[4] = 0;
}

bool Decode(const uint8_t* props, const uint8_t* in, size_t n, size_t in_step, size_t out_step,
            std::vector<uint8_t>* out, bool* ended) {
  LzmaDecoder d;
  if (d.Start(props, tarnix::kLzmaPropertiesSize) != LzmaDecoder::kOk) return false;
  out->clear();
  std::vector<uint8_t> room(out_step);
  size_t at = 0;
  *ended = false;
  for (int idle = 0; out->size() < kOutputLimit && idle < 2;) {
    size_t give = n - at < in_step ? n - at : in_step;
    size_t used = 0, made = 0;
    LzmaDecoder::Result r = d.Run(in + at, give, &used, room.data(), room.size(), &made);
    if (used > give || made > room.size()) std::abort();
    at += used;
    out->insert(out->end(), room.begin(), room.begin() + static_cast<long>(made));
    if (r == LzmaDecoder::kBadData) return true;
    if (r == LzmaDecoder::kEnded) {
      *ended = true;
      return true;
    }
    idle = (used == 0 && made == 0) ? idle + 1 : 0;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < tarnix::kLzmaPropertiesSize + 2) return 0;
  uint8_t props[tarnix::kLzmaPropertiesSize];
  std::memcpy(props, data, sizeof props);
  LimitDictionary(props);
  size_t in_step = 1 + data[5] % 29, out_step = 1 + data[6] % 97;
  const uint8_t* in = data + 7;
  size_t n = size - 7;
  std::vector<uint8_t> whole, pieces;
  bool whole_ended = false, pieces_ended = false;
  bool started = Decode(props, in, n, n ? n : 1, kOutputLimit, &whole, &whole_ended);
  if (Decode(props, in, n, in_step, out_step, &pieces, &pieces_ended) != started) std::abort();
  if (!started) return 0;
  // Stepping may stop a bad stream a little later, never earlier, and never
  // with other bytes.
  size_t common = whole.size() < pieces.size() ? whole.size() : pieces.size();
  if (common > 0 && std::memcmp(whole.data(), pieces.data(), common) != 0) std::abort();
  if (whole_ended != pieces_ended || (whole_ended && whole != pieces)) std::abort();
  return 0;
}
