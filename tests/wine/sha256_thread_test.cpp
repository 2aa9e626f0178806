// The SHA instructions on the decoding workers' threads: the stack of a
// thread that Windows starts is only 4-byte aligned, and the rounds must
// not depend on more, however deep the caller's frames lie.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/threads.h"
#include "package/sha256.h"

namespace tarnix {
namespace {

struct Hashing {
  std::vector<uint8_t> data;
  size_t pad = 0;
  uint8_t digest[kSha256Size] = {};
};

__attribute__((noinline)) void HashBelow(Hashing& h) {
  Sha256 hash;
  hash.Update(h.data.data(), h.data.size());
  hash.Finish(h.digest);
}

void HashOnThread(void* p) {
  Hashing& h = *static_cast<Hashing*>(p);
  // Moves the hashing frame by 4, 8 or 12 bytes.
  volatile char* shift = static_cast<char*>(__builtin_alloca(h.pad + 1));
  shift[0] = 0;
  HashBelow(h);
}

TEST(ShaOnThreads, EveryStackAlignmentGivesThePlainDigest) {
  Hashing plain;
  for (int i = 0; i < 64 * 20 + 5; ++i) plain.data.push_back(static_cast<uint8_t>(i * 7 + (i >> 5)));
  UseShaInstructions(false);
  HashBelow(plain);
  UseShaInstructions(true);
  if (!UsingShaInstructions()) GTEST_SKIP() << "no SHA instructions on this processor";
  for (size_t pad : {0u, 4u, 8u, 12u}) {
    Hashing h;
    h.data = plain.data;
    h.pad = pad;
    Thread t;
    ASSERT_TRUE(t.Start(HashOnThread, &h));
    t.Join();
    EXPECT_EQ(std::memcmp(h.digest, plain.digest, kSha256Size), 0) << "shifted by " << pad;
  }
  UseShaInstructions(false);
}

}  // namespace
}  // namespace tarnix
