// The SHA instructions on the decoding workers' threads: the stack of a
// thread that Windows starts is only 4-byte aligned (Wine's is off by 4 or
// 12 bytes), and the rounds must not depend on more.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/threads.h"
#include "package/sha256.h"

namespace tarnix {
namespace {

struct Hashing {
  std::vector<uint8_t> data;
  uint8_t digest[kSha256Size] = {};
};

void Hash(Hashing& h) {
  Sha256 hash;
  hash.Update(h.data.data(), h.data.size());
  hash.Finish(h.digest);
}

void HashOnThread(void* p) { Hash(*static_cast<Hashing*>(p)); }

TEST(ShaOnThreads, AThreadsStackGivesThePlainDigest) {
  Hashing plain;
  for (int i = 0; i < 64 * 20 + 5; ++i) plain.data.push_back(static_cast<uint8_t>(i * 7 + (i >> 5)));
  UseShaInstructions(false);
  Hash(plain);
  UseShaInstructions(true);
  if (!UsingShaInstructions()) GTEST_SKIP() << "no SHA instructions on this processor";
  Hashing h;
  h.data = plain.data;
  Thread t;
  ASSERT_TRUE(t.Start(HashOnThread, &h));
  t.Join();
  UseShaInstructions(false);
  EXPECT_EQ(std::memcmp(h.digest, plain.digest, kSha256Size), 0);
}

}  // namespace
}  // namespace tarnix
