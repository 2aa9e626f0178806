#include "package/decode_pool.h"

#include "package/buffer_decoder.h"
#include "package/checksum.h"
#include "package/sha256.h"
#include "package/stream_decoder.h"

namespace tarnix {

namespace {

void SumPiece(const DecodeJob& job, ItemSum& piece) {
  const uint8_t* bytes = job.output + piece.offset;
  piece.checksum = UpdateChecksum(0, bytes, piece.size);
  if (job.digests) {
    Sha256 hash;
    hash.Update(bytes, piece.size);
    hash.Finish(piece.digest);
  }
  piece.digests = job.digests;
  piece.summed = true;
  if (piece.file && job.writer) job.writer->Write(*piece.file, bytes, piece.size);
}

// Sums the pieces, in order, that end within the first `bytes` of output;
// at the end of the job (`last`) every piece that fits, in whatever order.
void SumPieces(DecodeJob& job, size_t bytes, bool last) {
  for (; job.next_sum < job.sum_count; ++job.next_sum) {
    ItemSum& piece = job.sums[job.next_sum];
    if (!piece.wanted) continue;
    if (static_cast<uint64_t>(piece.offset) + piece.size > bytes) {
      if (!last) return;
      continue;
    }
    SumPiece(job, piece);
  }
}

}  // namespace

// Publishes a running job's progress and tells the decoder to stop when the
// job was withdrawn or the pool stops.
class JobProgress final : public DecodeProgress {
 public:
  JobProgress(DecodePool& pool, DecodeJob& job) : pool_(pool), job_(job) {}
  bool Decoded(size_t bytes) override {
    SumPieces(job_, bytes, false);
    bool go_on, watched;
    {
      Locked hold(pool_.lock_);
      job_.decoded = bytes;
      go_on = !job_.cancelled && !pool_.stopping_;
      watched = pool_.watchers_ > 0;
    }
    if (watched) pool_.progress_.Set();
    return go_on;
  }

 private:
  DecodePool& pool_;
  DecodeJob& job_;
};

namespace {
// A job run by its owner's thread: between its steps the owner pumps its
// messages (a block takes seconds on a slow machine) and may stop it.
class OwnerSteps final : public DecodeProgress {
 public:
  explicit OwnerSteps(WaitHook* hook) : hook_(hook) {}
  bool Decoded(size_t) override { return hook_ == nullptr || hook_->KeepWaiting(); }

 private:
  WaitHook* hook_;
};

void RunJob(DecodeJob& job, DecodeProgress* progress, size_t* made, int* result) {
  job.next_sum = 0;
  *result = DecodeBuffer(job.packed, job.packed_size, job.output, job.output_size, made, progress);
  if (*result != kDecodeStopped) SumPieces(job, *made, true);
}
}  // namespace

unsigned DecodePool::Start(unsigned workers) {
  Stop();
  stopping_ = false;
  if (!lock_.valid() || !work_.valid() || !progress_.valid()) return 0;
  if (workers > kMaxDecodeWorkers) workers = kMaxDecodeWorkers;
  while (count_ < workers && threads_[count_].Start(WorkerMain, this)) ++count_;
  return count_;
}

void DecodePool::WorkerMain(void* self) { static_cast<DecodePool*>(self)->Work(); }

bool DecodePool::ClaimWorkSignal() {
  if (idle_ == 0 || work_signalled_) return false;
  work_signalled_ = true;
  return true;
}

void DecodePool::Work() {
  bool idle = false;
  for (;;) {
    DecodeJob* job = nullptr;
    bool pass_on = false;
    {
      Locked hold(lock_);
      if (idle) {
        // Woken by the signal or by the time-out: either way the next
        // queued job needs a signal of its own.
        --idle_;
        idle = false;
        work_signalled_ = false;
      }
      if (stopping_) break;
      job = head_;
      if (job) {
        head_ = job->next;
        if (!head_) tail_ = nullptr;
        job->next = nullptr;
        job->queued = false;
        job->running = true;
        // One signal may stand for several jobs: pass it on.
        pass_on = head_ != nullptr && ClaimWorkSignal();
      } else {
        ++idle_;
        idle = true;
      }
    }
    if (!job) {
      work_.Wait(1000);
      continue;
    }
    if (pass_on) work_.Set();
    JobProgress progress(*this, *job);
    size_t made = 0;
    int result = 0;
    RunJob(*job, &progress, &made, &result);
    bool watched;
    {
      Locked hold(lock_);
      job->decoded = made;
      job->result = result;
      job->done = true;
      job->running = false;
      watched = watchers_ > 0;
    }
    if (watched) progress_.Set();
  }
  // Wake the next worker, so that every one sees the stop.
  work_.Set();
}

void DecodePool::Submit(DecodeJob* job, WaitHook* hook) {
  job->decoded = 0;
  job->done = job->running = job->cancelled = false;
  job->next = nullptr;
  if (count_ == 0) {
    size_t made = 0;
    int result = 0;
    OwnerSteps steps(hook);
    RunJob(*job, &steps, &made, &result);
    job->decoded = made;
    job->result = result;
    job->done = true;
    return;
  }
  bool wake;
  {
    Locked hold(lock_);
    job->queued = true;
    if (tail_) tail_->next = job;
    else head_ = job;
    tail_ = job;
    wake = ClaimWorkSignal();
  }
  if (wake) work_.Set();
}

size_t DecodePool::Look(DecodeJob* job, bool* done, int* result) {
  Locked hold(lock_);
  *done = job->done;
  *result = job->result;
  return job->decoded;
}

void DecodePool::AwaitProgress(unsigned milliseconds) {
  progress_.Wait(milliseconds);
  Locked hold(lock_);
  --watchers_;
}

void DecodePool::WaitFor(DecodeJob* job, size_t bytes, WaitHook* hook) {
  for (;;) {
    {
      // Counted as a watcher in the same hold as the look, so that no
      // progress after it goes unsignalled.
      Locked hold(lock_);
      if (job->decoded >= bytes || job->done) return;
      ++watchers_;
    }
    if (hook && !hook->KeepWaiting()) {
      Locked hold(lock_);
      --watchers_;
      return;
    }
    AwaitProgress(20);
  }
}

void DecodePool::Withdraw(DecodeJob* job) {
  if (count_ == 0) return;
  for (;;) {
    {
      Locked hold(lock_);
      if (job->queued) {
        // Unlink it from the queue.
        DecodeJob* prev = nullptr;
        for (DecodeJob* j = head_; j; prev = j, j = j->next) {
          if (j != job) continue;
          if (prev) prev->next = j->next;
          else head_ = j->next;
          if (tail_ == j) tail_ = prev;
          break;
        }
        job->queued = false;
        job->next = nullptr;
        return;
      }
      if (!job->running) return;
      job->cancelled = true;
      ++watchers_;
    }
    AwaitProgress(20);
  }
}

void DecodePool::Stop() {
  if (count_ == 0) return;
  {
    Locked hold(lock_);
    stopping_ = true;
  }
  work_.Set();
  for (unsigned i = 0; i < count_; ++i) threads_[i].Join();
  count_ = 0;
  Locked hold(lock_);
  for (DecodeJob* j = head_; j; j = j->next) j->queued = false;
  head_ = tail_ = nullptr;
}

}  // namespace tarnix
