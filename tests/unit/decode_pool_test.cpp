// The decoding workers: jobs of every method decoded while the owner reads
// them as they grow, jobs taken back while queued or running, and a stop
// with work left. Built twice: in the unit tests under AddressSanitizer,
// and alone under ThreadSanitizer (decode-pool-tsan).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "package/buffer_decoder.h"
#include "package/checksum.h"
#include "package/decode_pool.h"
#include "package/read_ahead.h"
#include "package/sha256.h"
#include "package/stream_decoder.h"
#include "package_writer/package_writer.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

pw::Bytes Content(size_t n, uint32_t seed) {
  pw::Bytes b(n);
  uint32_t x = seed * 2654435761u + 7;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    b[i] = (i % 5 == 0) ? static_cast<uint8_t>(x >> 24) : static_cast<uint8_t>("setup file "[i % 11]);
  }
  return b;
}

struct TestJob {
  pw::Bytes content, packed, output;
  ItemSum thirds[3] = {};
  // What the writer was given for each third, on the worker's thread.
  ItemFile files[3] = {};
  pw::Bytes copies[3];
  DecodeJob job;
  void Make(pw::Packing method, size_t size, uint32_t seed) {
    content = Content(size, seed);
    packed = pw::PackStream(method, content);
    output.assign(size + 1, 0);
    job.packed = packed.data();
    job.packed_size = packed.size();
    job.output = output.data();
    job.output_size = output.size();
  }
  // The content as three items the workers sum.
  void SumThirds() {
    uint32_t third = static_cast<uint32_t>(content.size() / 3);
    for (uint32_t k = 0; k < 3; ++k)
      thirds[k] = ItemSum{true, false, false, k * third, k < 2 ? third : static_cast<uint32_t>(content.size()) - 2 * third, 0, {}, nullptr};
    job.sums = thirds;
    job.sum_count = 3;
    job.digests = true;
  }
  // A third summed over the right bytes, and written when it has a file.
  void ExpectSummed(uint32_t k) const {
    const ItemSum& t = thirds[k];
    ASSERT_TRUE(t.summed) << k;
    if (t.file) {
      EXPECT_EQ(files[k].file, FileHandle{1}) << k;
      EXPECT_TRUE(copies[k] == pw::Bytes(content.begin() + t.offset, content.begin() + t.offset + t.size)) << k;
    }
    EXPECT_TRUE(t.digests);
    EXPECT_EQ(t.checksum, UpdateChecksum(0, content.data() + t.offset, t.size)) << k;
    Sha256 hash;
    hash.Update(content.data() + t.offset, t.size);
    uint8_t digest[kSha256Size];
    hash.Finish(digest);
    EXPECT_TRUE(std::equal(digest, digest + kSha256Size, t.digest)) << k;
  }
};

struct CountingHook final : WaitHook {
  int calls = 0;
  bool KeepWaiting() override {
    ++calls;
    return true;
  }
};

// Keeps a copy of every piece it is given; the owner reads it only after
// the pool told of the piece's bytes.
struct CopyingWriter final : PieceWriter {
  std::vector<TestJob*> jobs;  // filled before the first job is handed over
  void Write(ItemFile& file, const uint8_t* bytes, uint32_t size) override {
    for (TestJob* j : jobs)
      for (int k = 0; k < 3; ++k)
        if (&j->files[k] == &file) j->copies[k].assign(bytes, bytes + size);
    file.file = 1;
  }
};

constexpr pw::Packing kMethods[] = {pw::Packing::kLzma, pw::Packing::kZlib, pw::Packing::kBzip2};

TEST(DecodePool, JobsOfEveryMethodReadInOrderAsTheyGrow) {
  for (unsigned workers : {0u, 1u, 4u}) {
    SCOPED_TRACE(workers);
    DecodePool pool;
    EXPECT_EQ(pool.Start(workers), workers);
    std::vector<std::unique_ptr<TestJob>> jobs;
    CopyingWriter writer;
    for (uint32_t i = 0; i < 24; ++i) {
      jobs.push_back(std::make_unique<TestJob>());
      TestJob& j = *jobs.back();
      j.Make(kMethods[i % 3], 50000 + 40000 * (i % 7), i);
      j.SumThirds();
      // Every other job's thirds go into files as well.
      if (i % 2 == 0) {
        for (int k = 0; k < 3; ++k) j.thirds[k].file = &j.files[k];
        j.job.writer = &writer;
        writer.jobs.push_back(&j);
      }
    }
    for (auto& j : jobs) pool.Submit(&j->job);
    CountingHook hook;
    for (auto& j : jobs) {
      // The first half as soon as it is there, then the whole.
      size_t half = j->content.size() / 2;
      pool.WaitFor(&j->job, half, &hook);
      bool done = false;
      int result = -1;
      size_t decoded = pool.Look(&j->job, &done, &result);
      ASSERT_GE(decoded, half);
      EXPECT_TRUE(std::equal(j->content.begin(), j->content.begin() + static_cast<long>(half), j->output.begin()));
      // The first third ends within what is decoded, so it is summed already.
      j->ExpectSummed(0);
      pool.WaitFor(&j->job, j->content.size() + 1, &hook);
      decoded = pool.Look(&j->job, &done, &result);
      EXPECT_TRUE(done);
      EXPECT_EQ(result, kDecodeOk);
      EXPECT_EQ(decoded, j->content.size());
      EXPECT_TRUE(std::equal(j->content.begin(), j->content.end(), j->output.begin()));
      for (uint32_t k = 0; k < 3; ++k) j->ExpectSummed(k);
    }
  }
}

TEST(DecodePool, WithdrawnJobsAreLeftAloneAndTheOthersFinish) {
  DecodePool pool;
  ASSERT_EQ(pool.Start(2), 2u);
  std::vector<std::unique_ptr<TestJob>> jobs;
  for (uint32_t i = 0; i < 12; ++i) {
    jobs.push_back(std::make_unique<TestJob>());
    jobs.back()->Make(pw::Packing::kLzma, 600000, i);
  }
  for (auto& j : jobs) pool.Submit(&j->job);
  // Some are running, the rest queued: take back every other one and free
  // its memory at once, as the read-ahead does when an item is not needed.
  for (size_t i = 0; i < jobs.size(); i += 2) {
    pool.Withdraw(&jobs[i]->job);
    jobs[i]->output.clear();
    jobs[i]->output.shrink_to_fit();
  }
  for (size_t i = 1; i < jobs.size(); i += 2) {
    pool.WaitFor(&jobs[i]->job, jobs[i]->content.size() + 1, nullptr);
    bool done = false;
    int result = -1;
    EXPECT_EQ(pool.Look(&jobs[i]->job, &done, &result), jobs[i]->content.size());
    EXPECT_TRUE(done);
    EXPECT_EQ(result, kDecodeOk);
    EXPECT_TRUE(std::equal(jobs[i]->content.begin(), jobs[i]->content.end(), jobs[i]->output.begin()));
  }
}

TEST(DecodePool, StopLeavesQueuedJobsUndoneAndRunningOnesStopped) {
  std::vector<std::unique_ptr<TestJob>> jobs;
  {
    DecodePool pool;
    ASSERT_EQ(pool.Start(2), 2u);
    TestJob model;
    model.Make(pw::Packing::kLzma, 1000000, 1);
    for (uint32_t i = 0; i < 32; ++i) {
      jobs.push_back(std::make_unique<TestJob>());
      TestJob& j = *jobs.back();
      j.output.assign(model.output.size(), 0);
      j.job = model.job;
      j.job.output = j.output.data();
    }
    for (auto& j : jobs) pool.Submit(&j->job);
    pool.WaitFor(&jobs[0]->job, 1, nullptr);
    pool.Stop();
    EXPECT_EQ(pool.workers(), 0u);
  }
  // After the stop nothing moves any more: no job is half-way and queued.
  int done = 0;
  for (auto& j : jobs) {
    EXPECT_FALSE(j->job.queued);
    EXPECT_FALSE(j->job.running);
    if (j->job.done) {
      ++done;
      EXPECT_TRUE(j->job.result == kDecodeOk || j->job.result == kDecodeStopped);
    }
  }
  EXPECT_LT(done, 32);
}

}  // namespace
}  // namespace tarnix
