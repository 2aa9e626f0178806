#include "package/checksum.h"

#include <gtest/gtest.h>

#include "package_writer/package_writer.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

uint32_t Bytewise(uint32_t sum, const pw::Bytes& b, size_t n) {
  for (size_t i = 0; i < n; ++i) sum = ((sum << 1) | (sum >> 31)) + b[i];
  return sum;
}

pw::Bytes Pattern(size_t n) {
  pw::Bytes b(n);
  uint32_t x = 12345;
  for (auto& c : b) c = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
  return b;
}

// Both forms of the sum, the plain blocks and the SSE2 blocks.
class Checksum : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override { UseWideChecksum(GetParam()); }
  void TearDown() override { UseWideChecksum(false); }
};

TEST_P(Checksum, RotateLeftAndAdd) {
  const uint8_t abc[] = {'a', 'b', 'c'};
  EXPECT_EQ(UpdateChecksum(0, abc, 3), 0x2ABu);
  EXPECT_EQ(UpdateChecksum(0, nullptr, 0), 0u);
  pw::Bytes high(33, 0xFF);
  EXPECT_EQ(UpdateChecksum(0, high.data(), high.size()), pw::Checksum(high));
}

// The sum is taken in blocks of sixteen bytes; it must equal the plain
// byte-by-byte sum from every start, above all from sums whose bits are
// close to letting a carry reach the top, and for any split of the input.
TEST_P(Checksum, BlocksEqualTheBytewiseSum) {
  pw::Bytes ones(300, 0xFF), zeros(300, 0), mixed = Pattern(300);
  const uint32_t starts[] = {0,          1,          0xFF00,     0xFEFF,     0x7F00,
                             0xFFFFFEFF, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0x00FFFF00,
                             0xFFFF7FFF, 0x12345678};
  for (const pw::Bytes* data : {&ones, &zeros, &mixed}) {
    for (uint32_t start : starts) {
      for (size_t n : {size_t{0}, size_t{15}, size_t{16}, size_t{17}, size_t{47}, size_t{300}}) {
        SCOPED_TRACE(::testing::Message() << std::hex << start << " n=" << std::dec << n);
        EXPECT_EQ(UpdateChecksum(start, data->data(), n), Bytewise(start, *data, n));
      }
      uint32_t split = UpdateChecksum(UpdateChecksum(start, data->data(), 7), data->data() + 7, 293);
      EXPECT_EQ(split, Bytewise(start, *data, 300));
    }
  }
  // Every start whose low bits lie next to the byte-by-byte case.
  for (uint32_t low = 0; low < 0x10000; ++low) {
    uint32_t start = 0xFFFF0000u | low;
    ASSERT_EQ(UpdateChecksum(start, ones.data(), 64), Bytewise(start, ones, 64)) << start;
    ASSERT_EQ(UpdateChecksum(low, mixed.data(), 64), Bytewise(low, mixed, 64)) << low;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, Checksum, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Sse2" : "Plain"; });

}  // namespace
}  // namespace tarnix
