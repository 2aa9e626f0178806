// Decodes the fuzzer's bytes as an LZMA stream (properties first) twice
// into a block of memory: once in one call, once in small, uneven steps of
// input and output. Both must agree byte for byte, and neither may read or
// write out of bounds, whatever the stream holds. Then once more through the
// setup's own loop (DecodeBuffer) into a room the input picks: that loop must
// end within its steps and agree too.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "package/buffer_decoder.h"
#include "package/lzma_decoder.h"

using tarnix::LzmaDecoder;

namespace {

constexpr size_t kBlock = 1 << 18;

// Keeps the dictionary small, so that runs stay fast; the size check of
// larger ones is a unit test's.
void LimitDictionary(uint8_t* props) {
  props[3] &= 0x0F;
  props[4] = 0;
}

struct Outcome {
  bool started = false;
  LzmaDecoder::Result last = LzmaDecoder::kOk;
  size_t made = 0;
};

Outcome Decode(const uint8_t* props, const uint8_t* in, size_t n, size_t in_step, size_t out_step,
               std::vector<uint8_t>* block) {
  Outcome o;
  LzmaDecoder d;
  if (d.StartInto(props, tarnix::kLzmaPropertiesSize, block->data(), block->size()) != LzmaDecoder::kOk) return o;
  o.started = true;
  size_t at = 0;
  for (int idle = 0; idle < 3;) {
    size_t give = n - at < in_step ? n - at : in_step;
    size_t used = 0, before = o.made;
    size_t limit = o.made + out_step > block->size() ? block->size() : o.made + out_step;
    o.last = d.RunInto(in + at, give, &used, limit, &o.made);
    if (used > give || o.made > limit || o.made < before) std::abort();
    at += used;
    if (o.last != LzmaDecoder::kOk) break;
    idle = (used == 0 && o.made == before) ? idle + 1 : 0;
  }
  return o;
}

// The setup's loop reports once a step; a room of at most one step takes
// three (the room, the end marker, the end), so more is a loop that no
// longer moves.
struct StepLimit final : tarnix::DecodeProgress {
  int steps = 0;
  bool Decoded(size_t) override {
    if (++steps > 8) std::abort();
    return true;
  }
};

void DecodeAsTheSetup(const uint8_t* props, const uint8_t* in, size_t n, size_t room,
                      const std::vector<uint8_t>& whole, size_t whole_made) {
  std::vector<uint8_t> packed = {3};
  packed.insert(packed.end(), props, props + tarnix::kLzmaPropertiesSize);
  packed.insert(packed.end(), in, in + n);
  std::vector<uint8_t> out(room);
  size_t made = 0;
  StepLimit steps;
  tarnix::DecodeBuffer(packed.data(), packed.size(), out.data(), room, &made, &steps);
  if (made > room) std::abort();
  size_t common = made < whole_made ? made : whole_made;
  if (common > 0 && std::memcmp(out.data(), whole.data(), common) != 0) std::abort();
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
  std::vector<uint8_t> whole(kBlock), pieces(kBlock);
  Outcome a = Decode(props, in, n, n ? n : 1, kBlock, &whole);
  Outcome b = Decode(props, in, n, in_step, out_step, &pieces);
  if (a.started != b.started) std::abort();
  if (!a.started) return 0;
  // The bytes both made are the same; an ended stream ends the same way.
  size_t common = a.made < b.made ? a.made : b.made;
  if (common > 0 && std::memcmp(whole.data(), pieces.data(), common) != 0) std::abort();
  if ((a.last == LzmaDecoder::kEnded) != (b.last == LzmaDecoder::kEnded)) std::abort();
  if (a.last == LzmaDecoder::kEnded && a.made != b.made) std::abort();
  DecodeAsTheSetup(props, in, n, 1 + (data[5] * 251u + data[6]) % kBlock, whole, a.made);
  return 0;
}
