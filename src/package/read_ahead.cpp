#include "package/read_ahead.h"

#include <cstdlib>
#include <new>

#include "package/buffer_decoder.h"
#include "package/data_reader.h"
#include "package/decode_pool.h"
#include "package/package_format.h"
#include "package/solid_blocks.h"
#include "package/stream_decoder.h"

namespace tarnix {

namespace {

constexpr int kPageCancel = 2;
constexpr uint32_t kNoItem = 0xFFFFFFFFu;
// Units in memory at once: many small files ahead cost little each.
constexpr int kMaxUnits = 128;
constexpr int kRefillUnits = kMaxUnits / 4;

// A solid block or one file of its own: its packed bytes, its output and
// the job that decodes one into the other.
struct Unit {
  bool live = false;
  bool block = false;
  uint32_t block_index = 0;
  uint32_t first = kNoItem, last = kNoItem;  // items it covers, in list order
  uint32_t stream_offset = 0, packed_size = 0, output_size = 0;
  int seek_result = 0;  // the reading failed: the seek's result, or
  bool read_failed = false;  // a short read
  MemSlot packed, output;
  // The temporary files its workers write, one for each of `files_planned`
  // of its items (calloc'd, like the sums).
  ItemFile* files = nullptr;
  uint32_t files_planned = 0;
  // A file of its own sums here: items of a block may lie around it in the
  // list, and their sums are the block's.
  ItemSum own_sum{};
  DecodeJob job;
};

// Pumps the message queue while the extraction waits for a worker; a
// cancel ends the wait.
class PumpWhileWaiting final : public WaitHook {
 public:
  explicit PumpWhileWaiting(SetupState& state) : state_(state) {}
  bool KeepWaiting() override {
    if (state_.host) state_.host->PumpMessages();
    return state_.page_result != kPageCancel && state_.stream.data_file != kNoFile;
  }

 private:
  SetupState& state_;
};

}  // namespace

class ReadAhead {
 public:
  ReadAhead(SetupState& state, ItemFiles* files) : state_(state) {
    workers_ = pool_.Start(ReadAheadWorkers());
    // Without workers the extraction writes every file itself, and with
    // one as well: that worker's time is the decoding's, which the main
    // thread waits for anyway.
    files_ = workers_ > 1 ? files : nullptr;
    map_ = state.current_language >= 0 ? state.package.languages[state.current_language].solid_blocks.view()
                                       : ByteView{};
    scan_ = FileItem(state.current_items, state.current_items_size);
    // Without it the extraction sums each file itself, as without workers.
    sums_ = static_cast<ItemSum*>(std::calloc(state.item_count ? state.item_count : 1, sizeof(ItemSum)));
    digests_ = state.current_language >= 0 && !state.package.languages[state.current_language].item_digests.empty();
  }
  ~ReadAhead() {
    pool_.Stop();
    for (Unit& u : units_) Free(u);
    std::free(sums_);
  }
  void Cancel() { pool_.Stop(); }

  Take TakeItem(uint32_t index, const FileItem& it, ItemBytes* out, int* code);

 private:
  // What the scan makes of an item: nothing (no data), a place in a
  // block, a file of its own for the workers, or a stop (the extraction
  // decodes it from the data stream, and the scan may not pass it).
  enum class Kind { kNone, kBlock, kFile, kStop };
  Kind KindOf(uint32_t index, const FileItem& it, SolidPlace* place);
  // The unit that holds item `index` (it).
  Unit* Find(uint32_t index, const FileItem& it);
  Unit* NewUnit();
  void Free(Unit& u);
  // Its packed and decoded bytes, out of the budget.
  void FreeMemory(Unit& u);
  void ReleaseBefore(uint32_t index);
  // Moves the scan on by one item, adding it to the open unit or a new
  // one. False when the scan must stop here.
  bool ScanOne(bool needed, bool behind);
  bool ReadUnit(Unit& u);
  // The items of a new unit that its worker sums, and of those the ones
  // it writes into files.
  void PlanSums(Unit& u, const SolidPlace& place);
  void PlanFiles(Unit& u);
  // Gives back the memory of units whose every item is in its file.
  void ReclaimWritten();

  SetupState& state_;
  DecodePool pool_;
  unsigned workers_ = 0;
  ByteView map_;
  FileItem scan_;
  uint32_t scan_index_ = 0;  // index of scan_
  Unit* open_ = nullptr;     // the block unit the scan adds to
  Unit units_[kMaxUnits];
  uint64_t in_memory_ = 0;
  int free_units_ = kMaxUnits;
  ItemSum* sums_ = nullptr;  // one per item of the list
  bool digests_ = false;
  ItemFiles* files_ = nullptr;
  uint32_t files_planned_ = 0;  // in live units
};

ReadAhead::Kind ReadAhead::KindOf(uint32_t index, const FileItem& it, SolidPlace* place) {
  uint32_t flags = it.flags();
  if ((flags & (item::kFolderItem | item::kOnSourceMedium)) || !(flags & state_.platform_bit)) return Kind::kNone;
  if (!SolidPlaceOf(map_, index, it.size(), place)) return Kind::kStop;
  if (place->in_block) return Kind::kBlock;
  if (workers_ == 0 || (it.status() & item::kUninstallerItem) || it.packed_size() == 0 ||
      it.size() > kReadAheadLargestFile || it.packed_size() > kReadAheadLargestFile)
    return Kind::kStop;
  return Kind::kFile;
}

Unit* ReadAhead::Find(uint32_t index, const FileItem& it) {
  for (Unit& u : units_) {
    if (!u.live || index < u.first || u.last < index) continue;
    if (!u.block) return &u;
    // A block's range may hold files of their own, which are not its items.
    SolidPlace place;
    if (SolidPlaceOf(map_, index, it.size(), &place) && place.in_block && place.block.index == u.block_index)
      return &u;
  }
  return nullptr;
}

Unit* ReadAhead::NewUnit() {
  for (Unit& u : units_)
    if (!u.live) {
      u.live = true;
      --free_units_;
      return &u;
    }
  return nullptr;
}

void ReadAhead::Free(Unit& u) {
  if (!u.live) return;
  pool_.Withdraw(&u.job);
  FreeMemory(u);
  // What the extraction did not take is not the installation's.
  for (uint32_t i = 0; i < u.files_planned; ++i) {
    ItemFile& f = u.files[i];
    if (f.file == kNoFile) continue;
    CloseFile(f.file);
    DeleteFileAt(f.temporary);
  }
  for (size_t i = 0; i < u.job.sum_count; ++i) u.job.sums[i].file = nullptr;
  std::free(u.files);
  u.files = nullptr;
  files_planned_ -= u.files_planned;
  u.files_planned = 0;
  u.job.writer = nullptr;
  if (open_ == &u) open_ = nullptr;
  u.live = false;
  u.seek_result = 0;
  u.read_failed = false;
  u.job.done = false;
  u.job.sums = nullptr;
  u.job.sum_count = 0;
  ++free_units_;
}

void ReadAhead::FreeMemory(Unit& u) {
  in_memory_ -= u.packed.size() + u.output.size();
  u.packed.Free();
  u.output.Free();
}

void ReadAhead::ReleaseBefore(uint32_t index) {
  for (Unit& u : units_)
    if (u.live && u.last < index && &u != open_) Free(u);
}

bool ReadAhead::ReadUnit(Unit& u) {
  if (int r = SeekData(state_, u.stream_offset); r != 0) {
    u.seek_result = r;
    return false;
  }
  // One byte of room more than the output tells a longer stream.
  // Both are written before they are read: by the read, and by the decoder,
  // whose output is handed on only as far as it got.
  if (!u.packed.AllocForWriting(u.packed_size) || !u.output.AllocForWriting(u.output_size + 1)) {
    u.packed.Free();
    u.job.result = kDecodeNoMemory;
    u.job.done = true;
    return true;
  }
  in_memory_ += u.packed.size() + u.output.size();
  // Each page written once before the read: under Wine the read would
  // otherwise map it twice, and the second mapping costs a stop of every
  // processor that runs a worker (a TLB flush). Measured on 2000 files:
  // 0.15 s of the main thread's time.
  for (size_t at = 0; at < u.packed.size(); at += 4096) u.packed.data()[at] = 0;
  if (ReadData(state_, &state_.stream.data_file, u.packed.data(), u.packed_size) != 0) {
    u.read_failed = true;
    return false;
  }
  u.job.packed = u.packed.data();
  u.job.packed_size = u.packed_size;
  u.job.output = u.output.data();
  u.job.output_size = u.output.size();
  PumpWhileWaiting hook(state_);
  pool_.Submit(&u.job, &hook);
  return true;
}

void ReadAhead::PlanSums(Unit& u, const SolidPlace& place) {
  if (!u.block) {
    u.own_sum = ItemSum{true, false, false, 0, scan_.size(), 0, {}, nullptr};
    u.job.sums = &u.own_sum;
    u.job.sum_count = 1;
    u.job.digests = digests_;
    PlanFiles(u);
    return;
  }
  if (sums_ == nullptr) return;
  // The block's items from this one on, up to the first item of another
  // block; files of their own between them are passed over.
  uint32_t i = scan_index_;
  uint64_t end = 0;
  FileItem at = scan_;
  for (; i < state_.item_count && at.valid(); at = NextFileItem(at), ++i) {
    SolidPlace p;
    if (KindOf(i, at, &p) != Kind::kBlock) continue;
    if (p.block.index != place.block.index || p.offset < end) break;
    sums_[i] = ItemSum{true, false, false, p.offset, at.size(), 0, {}, nullptr};
    end = static_cast<uint64_t>(p.offset) + at.size();
  }
  u.job.sums = sums_ + scan_index_;
  u.job.sum_count = i - scan_index_;
  u.job.digests = digests_;
  PlanFiles(u);
}

void ReadAhead::PlanFiles(Unit& u) {
  if (files_ == nullptr || u.job.sum_count == 0 || files_planned_ >= kMaxItemFilesAhead) return;
  // Room for the files still allowed, not for every item of a large block.
  size_t room = kMaxItemFilesAhead - files_planned_;
  if (room > u.job.sum_count) room = u.job.sum_count;
  u.files = static_cast<ItemFile*>(std::calloc(room, sizeof(ItemFile)));
  if (u.files == nullptr) return;
  FileItem at = scan_;
  for (size_t k = 0; k < u.job.sum_count && at.valid() && u.files_planned < room; ++k, at = NextFileItem(at)) {
    ItemSum& sum = u.job.sums[k];
    ItemFile& f = u.files[u.files_planned];
    if (!sum.wanted || !files_->TargetOf(scan_index_ + static_cast<uint32_t>(k), at, f.target)) continue;
    f.has_times = at.has_file_times();
    for (int t = 0; t < 3; ++t) f.times[t] = f.has_times ? at.file_time(t) : 0;
    f.file = kNoFile;
    sum.file = &f;
    ++u.files_planned;
    ++files_planned_;
  }
  if (u.files_planned > 0) u.job.writer = files_;
}

void ReadAhead::ReclaimWritten() {
  for (Unit& u : units_) {
    if (!u.live || &u == open_ || u.output.empty() || u.files_planned == 0) continue;
    // An item the scan added past the sums (its bytes lie before the last
    // summed one's) has no file: the memory is its only copy.
    if (u.last - u.first >= u.job.sum_count) continue;
    bool done = false;
    int result = 0;
    pool_.Look(&u.job, &done, &result);
    if (!done || result != kDecodeOk) continue;
    bool all = true;
    for (size_t k = 0; k < u.job.sum_count && all; ++k) {
      const ItemSum& sum = u.job.sums[k];
      all = !sum.wanted || (sum.summed && sum.file && sum.file->file != kNoFile);
    }
    if (!all) continue;
    FreeMemory(u);
  }
}

bool ReadAhead::ScanOne(bool needed, bool behind) {
  if (scan_index_ >= state_.item_count || !scan_.valid()) return false;
  SolidPlace place;
  Kind kind = KindOf(scan_index_, scan_, &place);
  bool read = true;
  if (kind == Kind::kBlock && open_ && open_->block_index == place.block.index) {
    open_->last = scan_index_;
  } else if (behind) {
    // The extraction passed this item: so does the scan. A block is read
    // when one of its items is needed.
  } else if (kind == Kind::kStop) {
    return false;
  } else if (kind != Kind::kNone) {
    bool block = kind == Kind::kBlock;
    uint32_t offset = block ? place.block.stream_offset : scan_.data_offset();
    uint32_t packed = block ? place.block.packed_size : scan_.packed_size();
    uint32_t output = block ? place.block.unpacked_size : scan_.size();
    // Ahead of need, only what fits the budget and the open volume: a
    // disk is asked for when the extraction gets there, not before.
    const DataStreamState& s = state_.stream;
    uint64_t end = static_cast<uint64_t>(offset) + packed;
    if (!needed && (in_memory_ + packed + output > kReadAheadBudget || free_units_ <= 1 ||
                    offset < s.segment_base || end > static_cast<uint64_t>(s.segment_base) + s.segment_size))
      return false;
    Unit* u = NewUnit();
    if (!u) return false;
    u->block = block;
    u->block_index = place.block.index;
    u->stream_offset = offset;
    u->packed_size = packed;
    u->output_size = output;
    u->first = u->last = scan_index_;
    // A file of its own leaves the open block open: the block's next
    // items may follow it.
    if (block) open_ = u;
    PlanSums(*u, place);
    // Nothing more is read ahead after a failed read: the item that needs
    // this unit reports it.
    read = ReadUnit(*u);
  }
  scan_ = NextFileItem(scan_);
  ++scan_index_;
  return read;
}

Take ReadAhead::TakeItem(uint32_t index, const FileItem& it, ItemBytes* out, int* code) {
  *out = ItemBytes{};
  *code = 0;
  ReleaseBefore(index);
  while (scan_index_ < index)
    if (!ScanOne(true, true)) break;
  Unit* u = Find(index, it);
  if (u == nullptr && scan_index_ == index) {
    ScanOne(true, false);
    u = Find(index, it);
  }
  // Not in a unit: an item the scan stops at, decoded from the data stream.
  if (u == nullptr) return Take::kNotHere;
  // Reading ahead while this item's unit is decoded: in batches of units,
  // for each hand-over may cost a signal to a worker, and a batch one.
  if (workers_ > 0 && (free_units_ >= kRefillUnits || scan_index_ <= index + 1)) {
    if (files_) ReclaimWritten();
    while (ScanOne(false, false)) {
    }
  }
  if (u->seek_result != 0) {
    *code = u->seek_result;
    return Take::kSeekFailed;
  }
  if (u->read_failed) {
    *code = kDecodeReadError;
    return Take::kDecodeFailed;
  }
  uint32_t offset = 0;
  if (u->block) {
    SolidPlace place;
    if (!SolidPlaceOf(map_, index, it.size(), &place) || !place.in_block) {
      *code = kDecodeBadData;
      return Take::kDecodeFailed;
    }
    offset = place.offset;
  }
  size_t need = static_cast<size_t>(offset) + it.size();
  PumpWhileWaiting hook(state_);
  pool_.WaitFor(&u->job, need, &hook);
  bool done = false;
  int result = 0;
  size_t decoded = pool_.Look(&u->job, &done, &result);
  if (decoded >= need) {
    // Nothing but the files holds the bytes of a unit whose memory went.
    out->data = u->output.empty() ? nullptr : u->output.data() + offset;
    out->size = it.size();
    out->longer = !u->block && decoded > it.size();
    // The worker summed the item, and wrote its file, before it told of
    // these bytes.
    const ItemSum* sum = !u->block ? &u->own_sum : sums_ && index < state_.item_count ? sums_ + index : nullptr;
    if (sum && sum->wanted && sum->summed && sum->offset == offset && sum->size == it.size()) {
      out->sum = sum;
      if (sum->file && sum->file->file != kNoFile) out->file = sum->file;
    }
    if (out->data == nullptr && out->file == nullptr) {
      *code = kDecodeReadError;
      return Take::kDecodeFailed;
    }
    return Take::kOk;
  }
  if (!done || result == kDecodeStopped) {
    *code = kDecodeReadError;  // a cancel ended the wait
    return Take::kDecodeFailed;
  }
  if ((result == kDecodeOk || result == kDecodeOverflow) && !u->output.empty()) {
    // The stream ended before the item's end: what there is, for the size check.
    out->data = u->output.data() + offset;
    out->size = decoded > offset ? static_cast<uint32_t>(decoded - offset) : 0;
    return Take::kOk;
  }
  *code = result;
  // The status word the finish page shows: the method's stage, then the
  // result (LZMA blocks have a stage of their own, 0x51).
  uint8_t method = u->packed.empty() ? 0 : u->packed.data()[0];
  uint32_t stage = method == kMethodZlib ? 0x11 : method == kMethodBzip2 ? 0x21 : 0x51;
  state_.stream.decoder_status = (stage << 8) | static_cast<uint32_t>(result & 0xFF);
  return Take::kDecodeFailed;
}

unsigned ReadAheadWorkers() {
  unsigned n = UsableProcessors();
  // For tests: the pool off (0) or of a given size.
  const char* forced = std::getenv("TARNIX_DECODE_WORKERS");
  if (forced && *forced) {
    n = 0;
    while (*forced >= '0' && *forced <= '9' && n < 1000) n = n * 10 + static_cast<unsigned>(*forced++ - '0');
  }
  return n > kMaxDecodeWorkers ? kMaxDecodeWorkers : n;
}

Take TakeItemBytes(SetupState& state, uint32_t index, const FileItem& it, ItemFiles* files, ItemBytes* out,
                   int* code) {
  ReadAhead*& r = state.stream.read_ahead;
  if (r == nullptr) {
    // Heap memory as elsewhere in the setup: no exceptions, no operator new.
    void* memory = std::malloc(sizeof(ReadAhead));
    if (memory != nullptr) r = new (memory) ReadAhead(state, files);
    if (r == nullptr) {
      *code = kDecodeNoMemory;
      return Take::kDecodeFailed;
    }
  }
  return r->TakeItem(index, it, out, code);
}

void CancelReadAhead(SetupState& state) {
  if (state.stream.read_ahead) state.stream.read_ahead->Cancel();
}

void EndReadAhead(SetupState& state) {
  if (state.stream.read_ahead == nullptr) return;
  state.stream.read_ahead->~ReadAhead();
  std::free(state.stream.read_ahead);
  state.stream.read_ahead = nullptr;
}

}  // namespace tarnix
