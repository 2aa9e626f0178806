#include <gtest/gtest.h>

#include <algorithm>

#include "package/buffer_decoder.h"
#include "package/stream_decoder.h"
#include "package_writer/package_writer.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

pw::Bytes Pattern(size_t n, int seed) {
  pw::Bytes b(n);
  uint32_t x = static_cast<uint32_t>(seed) * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = (i % 3 == 0) ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>(i & 0x0F);
  }
  return b;
}

constexpr pw::Packing kMethods[] = {pw::Packing::kZlib, pw::Packing::kBzip2, pw::Packing::kLzma};

// Counts the reports and stops the decode after `stop_after` of them.
struct Reports final : DecodeProgress {
  int calls = 0, stop_after = -1;
  size_t last = 0;
  bool Decoded(size_t bytes) override {
    EXPECT_GE(bytes, last);  // what is final never shrinks
    last = bytes;
    return ++calls != stop_after;
  }
};

int Decode(const pw::Bytes& packed, size_t size, pw::Bytes* out, size_t* made, DecodeProgress* p = nullptr) {
  out->assign(size, 0xEE);
  return DecodeBuffer(packed.data(), packed.size(), out->data(), size, made, p);
}

TEST(BufferDecoder, EveryMethodExactShortAndLong) {
  for (pw::Packing m : kMethods) {
    SCOPED_TRACE(static_cast<int>(m));
    pw::Bytes content = Pattern(700000, 7);
    pw::Bytes packed = pw::PackStream(m, content);
    pw::Bytes out;
    size_t made = 0;
    Reports reports;
    // One byte of room more than the content, as the setup gives.
    EXPECT_EQ(Decode(packed, content.size() + 1, &out, &made, &reports), kDecodeOk);
    EXPECT_EQ(made, content.size());
    EXPECT_TRUE(std::equal(content.begin(), content.end(), out.begin()));
    // LZMA blocks in steps, so that their first files can be taken early.
    EXPECT_GT(reports.calls, m == pw::Packing::kLzma ? 2 : 0);
    EXPECT_EQ(reports.last, content.size());
    // Room for one byte less: the stream holds more than the room.
    EXPECT_EQ(Decode(packed, content.size() - 1, &out, &made), kDecodeOverflow);
    EXPECT_EQ(made, content.size() - 1);
    // The input cut: what came out is final, the size check tells.
    pw::Bytes cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    int r = Decode(cut, content.size(), &out, &made);
    EXPECT_TRUE(r == kDecodeOk || r == kDecodeBadData) << r;
    EXPECT_LT(made, content.size());
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<long>(made), content.begin()));
  }
}

TEST(BufferDecoder, EmptyStopAndBrokenStreams) {
  pw::Bytes out;
  size_t made = 9;
  EXPECT_EQ(Decode({1}, 0, &out, &made), kDecodeOk);  // the method byte alone
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(Decode({}, 0, &out, &made), kDecodeReadError);
  EXPECT_EQ(Decode({9, 1, 2}, 10, &out, &made), kDecodeBadData);
  for (pw::Packing m : kMethods) {
    pw::Bytes empty = pw::PackStream(m, {});
    EXPECT_EQ(Decode(empty, 1, &out, &made), kDecodeOk) << static_cast<int>(m);
    EXPECT_EQ(made, 0u);
  }
  // A block is stopped between its steps (a cancel).
  pw::Bytes packed = pw::PackStream(pw::Packing::kLzma, Pattern(900000, 3));
  Reports stop;
  stop.stop_after = 2;
  EXPECT_EQ(Decode(packed, 900001, &out, &made, &stop), kDecodeStopped);
  EXPECT_LT(made, 900000u);
  pw::Bytes good = pw::PackStream(pw::Packing::kLzma, Pattern(30000, 4));
  pw::Bytes huge_dictionary = good;
  huge_dictionary[5] = 0xFF;  // the top byte of the dictionary size: 4 GiB
  pw::Bytes bad_properties = good;
  bad_properties[1] = 225;  // lc/lp/pb beyond their ranges
  pw::Bytes garbage = good;
  for (size_t i = 8; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 77);
  pw::Bytes bad_zlib = {1, 0x78, 0xDA, 0xFF, 0xFF, 0xFF};
  pw::Bytes bad_bzip2 = {2, 'B', 'Z', 'h', '9', 0, 0, 0, 0};
  for (const pw::Bytes* b : {&huge_dictionary, &bad_properties, &garbage, &bad_zlib, &bad_bzip2})
    EXPECT_EQ(Decode(*b, 30000, &out, &made), kDecodeBadData);
  EXPECT_EQ(Decode({3, 0x5D, 0, 0}, 10, &out, &made), kDecodeBadData);  // properties cut
}

// A range coder of zeros reads as finished wherever the room ends, and the
// LZMA decoder then takes no more input: the decode ends there instead of
// asking again for ever.
TEST(BufferDecoder, AnLzmaStreamThatMayEndWithoutItsMarkEndsWhenTheRoomIsFull) {
  pw::Bytes zeros = {3, 0x5D, 0, 0x10, 0, 0};  // lc 3, lp 0, pb 2; 4 KiB
  zeros.resize(zeros.size() + 64, 0);  // about 900 bytes of zeros
  for (size_t room : {size_t{1}, size_t{16}, size_t{900}}) {
    SCOPED_TRACE(room);
    pw::Bytes out;
    size_t made = 0;
    Reports reports;
    reports.stop_after = 1000;
    EXPECT_EQ(Decode(zeros, room, &out, &made, &reports), kDecodeOk);
    EXPECT_EQ(made, room);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; }));
  }
}

}  // namespace
}  // namespace tarnix
