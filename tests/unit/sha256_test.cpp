#include "package/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace tarnix {
namespace {

std::string Hex(const uint8_t* d) {
  static const char kDigits[] = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < kSha256Size; ++i) s += {kDigits[d[i] >> 4], kDigits[d[i] & 15]};
  return s;
}

// With the plain rounds, and with the processor's SHA instructions where it
// has them.
class Sha256 : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    UseShaInstructions(GetParam());
    if (GetParam() && !UsingShaInstructions()) GTEST_SKIP() << "no SHA instructions on this processor";
  }
  void TearDown() override { UseShaInstructions(false); }
};

// The standard's vectors, and lengths around the padding's block boundary
// fed in pieces of 1 to 130 bytes and whole.
TEST_P(Sha256, KnownVectors) {
  struct Case {
    std::string input;
    size_t repeat;
    const char* digest;
  } cases[] = {
      {"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1,
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"a", 1000000, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(55, 'x'), 1, "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
      {std::string(56, 'x'), 1, "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
      {std::string(64, 'x'), 1, "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
  };
  for (const Case& c : cases) {
    std::string all;
    for (size_t i = 0; i < c.repeat; ++i) all += c.input;
    for (size_t piece : {size_t{1}, size_t{7}, size_t{64}, size_t{130}, all.size() + 1}) {
      if (piece == 0) continue;
      tarnix::Sha256 h;
      for (size_t at = 0; at < all.size(); at += piece)
        h.Update(reinterpret_cast<const uint8_t*>(all.data()) + at, std::min(piece, all.size() - at));
      uint8_t d[kSha256Size];
      h.Finish(d);
      EXPECT_EQ(Hex(d), c.digest) << all.size() << " bytes in pieces of " << piece;
    }
  }
}

// Many blocks in one call, with a tail, against the same bytes one by one:
// the state carried from block to block in registers.
TEST_P(Sha256, ManyBlocksAtOnceEqualByteByByte) {
  std::string data;
  for (int i = 0; i < 64 * 37 + 11; ++i) data += static_cast<char>(i * 131 + (i >> 7));
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data.data());
  tarnix::Sha256 whole, bytewise;
  whole.Update(bytes, data.size());
  for (size_t i = 0; i < data.size(); ++i) bytewise.Update(bytes + i, 1);
  uint8_t a[kSha256Size], b[kSha256Size];
  whole.Finish(a);
  bytewise.Finish(b);
  EXPECT_EQ(Hex(a), Hex(b));
}

INSTANTIATE_TEST_SUITE_P(Rounds, Sha256, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "ShaInstructions" : "Plain");
                         });

}  // namespace
}  // namespace tarnix
