// Worker threads that decode packed streams held in memory into memory. The
// owner (the main thread) makes the jobs, keeps their memory, and reads
// what is decoded so far; the workers only decode. Jobs run in the order
// they were handed over. With no worker thread, a job runs when handed over.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/threads.h"
#include "package/sha256.h"

namespace tarnix {

constexpr unsigned kMaxDecodeWorkers = 16;

struct ItemFile;

// One item of a job's output that the worker sums once its bytes are final,
// so that the extraction on the main thread only compares: its checksum, and
// its SHA-256 where the Package has digests. Written by the worker before it
// publishes the bytes as decoded; read by the owner only after.
// Pieces lie in order and never overlap, so that every piece that ends
// within the bytes decoded so far is summed.
struct ItemSum {
  bool wanted;  // set by the owner: a piece of this job
  bool summed;
  bool digests;  // the digest was made (the Package has digests)
  uint32_t offset;  // in the job's output
  uint32_t size;
  uint32_t checksum;
  uint8_t digest[kSha256Size];
  // Set by the owner: where the worker writes the piece once summed
  // (nullptr: the owner writes it).
  ItemFile* file;
};

// Writes a summed piece into a file of its own, on the worker's thread:
// the owner then only puts the file in place.
class PieceWriter {
 public:
  virtual void Write(ItemFile& file, const uint8_t* bytes, uint32_t size) = 0;

 protected:
  ~PieceWriter() = default;
};

struct DecodeJob {
  // Set by the owner before the job is handed over; untouched by the pool.
  const uint8_t* packed = nullptr;
  size_t packed_size = 0;
  uint8_t* output = nullptr;
  size_t output_size = 0;
  // The pieces to sum, in increasing order of offset (none: nullptr).
  ItemSum* sums = nullptr;
  size_t sum_count = 0;
  bool digests = false;  // SHA-256 as well as the checksum
  PieceWriter* writer = nullptr;  // for the pieces that have a file
  size_t next_sum = 0;   // the running thread's own
  // Read and written under the pool's lock.
  size_t decoded = 0;   // bytes of output that are final
  int result = 0;       // a DecodeResult once done
  bool done = false;
  bool queued = false;
  bool running = false;
  bool cancelled = false;
  DecodeJob* next = nullptr;
};

// What a waiting owner does between looks at a job (the setup's message
// queue); false ends the wait early.
class WaitHook {
 public:
  virtual bool KeepWaiting() = 0;

 protected:
  ~WaitHook() = default;
};

class DecodePool {
 public:
  DecodePool() = default;
  ~DecodePool() { Stop(); }
  DecodePool(const DecodePool&) = delete;
  DecodePool& operator=(const DecodePool&) = delete;

  // Starts up to `workers` threads; returns how many run (0: jobs run
  // when handed over).
  unsigned Start(unsigned workers);
  unsigned workers() const { return count_; }
  // Without threads the job runs here, and between its steps `hook` (if
  // any) is asked whether to go on, as in a wait: a no ends it as stopped.
  void Submit(DecodeJob* job, WaitHook* hook = nullptr);
  // What is known of the job now: bytes decoded; *done and *result once it ended.
  size_t Look(DecodeJob* job, bool* done, int* result);
  // Waits until at least `bytes` of the job are decoded or it ended.
  void WaitFor(DecodeJob* job, size_t bytes, WaitHook* hook);
  // Takes the job back: a queued job is dropped, a running one stopped and
  // waited for. Afterwards no worker touches it or its memory.
  void Withdraw(DecodeJob* job);
  // Stops every worker and waits for them; queued jobs stay undone.
  void Stop();

 private:
  static void WorkerMain(void* self);
  void Work();
  friend class JobProgress;

  // Setting an event is a round trip to the Wine server, which every thread
  // of the process shares: a signal is sent only when a thread waits for it.
  // Under the lock: whether work_ must be set for a queued job (a worker
  // waits and no signal is on its way to it); if so, one is now.
  bool ClaimWorkSignal();
  // Waits for progress_ as a counted watcher (counted by the caller).
  void AwaitProgress(unsigned milliseconds);
  Lock lock_;
  Signal work_;      // a job was queued, or the pool stops
  Signal progress_;  // a job moved on or ended
  Thread threads_[kMaxDecodeWorkers];
  unsigned count_ = 0;
  bool stopping_ = false;
  // Under the lock: workers waiting for a job, whether work_ was set for
  // them and no worker woke since, and owner waits for progress_.
  unsigned idle_ = 0;
  bool work_signalled_ = false;
  unsigned watchers_ = 0;
  DecodeJob* head_ = nullptr;
  DecodeJob* tail_ = nullptr;
};

}  // namespace tarnix
