// The read-ahead of the installation: the main thread reads the packed
// data of the items ahead (a solid block, or a file of its own) into memory,
// in list order, and hands it to the decoding workers; the extraction then
// takes each item's decoded bytes in list order. Everything but the
// decoding stays on the main thread: the data reader and its volumes, the
// questions, the messages.
//
// Without worker threads (one processor, a system of the Windows 95
// family, no thread to be made, or TARNIX_DECODE_WORKERS=0) only solid
// blocks come through here, decoded when their first item is needed; files
// of their own are decoded straight into their files as before.
#pragma once

#include <cstdint>

#include "common/file_ops.h"
#include "common/setup_state.h"
#include "common/text.h"
#include "package/decode_pool.h"
#include "package/file_list.h"

namespace tarnix {

// Memory for packed and decoded data ahead of the extraction, whatever the
// Package's size: 228 MiB. The rest of the process (the system's libraries,
// the Package's texts and pictures, the workers' stacks) takes about 25 MiB,
// so that the whole stays within 256 MiB even when the budget is full.
// The unit the extraction needs now is read even when it is larger alone.
constexpr uint64_t kReadAheadBudget = 228ull << 20;
// Files larger than this are decoded straight into their files.
constexpr uint32_t kReadAheadLargestFile = 32u << 20;

struct ItemSum;

// An item's temporary file, written by the worker that decoded it, beside
// the target the extraction will give it.
struct ItemFile {
  char target[kPathCapacity];     // set by the read-ahead
  uint64_t times[3];              // creation, last access, last write
  bool has_times;
  char temporary[kPathCapacity];  // set by the worker, with the file
  FileHandle file;                // kNoFile: not written; the extraction's once taken
};

// The extraction's part in the files the workers write; its Write runs on
// a worker's thread: it creates the temporary file beside file.target,
// writes the bytes and the times and leaves the file open in file.file,
// or leaves file.file kNoFile, and nothing on the disk, when it cannot.
class ItemFiles : public PieceWriter {
 public:
  // On the main thread, as the read-ahead plans item `index` (still ahead
  // of the extraction): whether a worker may write it into a temporary
  // file, and the item's target (kPathCapacity), whose folder is then made.
  virtual bool TargetOf(uint32_t index, const FileItem& it, char* target) = 0;

 protected:
  ~ItemFiles() = default;
};

// Temporary files written ahead and not yet taken, at most: each holds a
// handle (and under Wine a descriptor).
constexpr uint32_t kMaxItemFilesAhead = 2048;

struct ItemBytes {
  const uint8_t* data = nullptr;
  uint32_t size = 0;      // bytes there (fewer than the item's when its stream ends early)
  bool longer = false;    // the stream holds more than the item's size
  // The checksum and digest of those bytes, made by the worker that decoded
  // them; nullptr when the caller sums them itself.
  const ItemSum* sum = nullptr;
  // The temporary file a worker wrote them into, or nullptr. The caller
  // takes its handle (and then owns the file) or leaves it to the
  // read-ahead, which deletes it. data is nullptr when only the file holds
  // the bytes.
  ItemFile* file = nullptr;
};

enum class Take { kNotHere, kOk, kSeekFailed, kDecodeFailed };

// Item `index` of the current list (it): kNotHere when it is not read
// ahead (the caller decodes it from the data stream); otherwise its bytes,
// or the seek result (*code: kSeekCancelled, kSeekVolumeMissing) or the
// DecodeResult that stopped it. A cancel while waiting shows as a decode
// failure with the page result set.
// `files`: the extraction's side of the files the workers write (nullptr:
// they write none); the first call's stays for the whole read-ahead.
Take TakeItemBytes(SetupState& state, uint32_t index, const FileItem& it, ItemFiles* files, ItemBytes* out,
                   int* code);
// Stops the workers: after a cancel, from any depth of the message loop.
void CancelReadAhead(SetupState& state);
// Ends it: the workers are stopped and every block freed.
void EndReadAhead(SetupState& state);
// Workers a new read-ahead would start (TARNIX_DECODE_WORKERS overrides).
unsigned ReadAheadWorkers();

}  // namespace tarnix
