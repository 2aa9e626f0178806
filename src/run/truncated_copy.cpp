#include "run/truncated_copy.h"

#include "common/mem_slot.h"
#include "package/chunk_reader.h"
#include "package/package_loader.h"

namespace tarnix {

namespace {

constexpr uint32_t kCountSize = 4;  // the file data chunk's u32 S0
constexpr uint32_t kCopyBlock = 64u << 10;

// Walks the chunk headers from the first chunk to the file data chunk.
uint32_t WalkToFileDataCount(FileHandle file, uint32_t first_chunk_offset) {
  int64_t length = GetFileLength(file);
  if (length < 0 || SeekFromStart(file, first_chunk_offset) < 0) return 0;
  int64_t at = first_chunk_offset;
  for (;;) {
    ChunkHeader h;
    if (!ReadChunkHeader(file, &h)) return 0;
    at += kChunkHeaderSize;
    if (h.id == kChunkFileData) {
      uint64_t end = static_cast<uint64_t>(at) + kCountSize;
      return end <= UINT32_MAX ? static_cast<uint32_t>(end) : 0;
    }
    if (h.length == 0) continue;
    at += h.length;
    // Past the end there is no next header: the walk stops there instead of
    // seeking on through a damaged length.
    if (at > length || SeekFromStart(file, at) < 0) return 0;
  }
}

}  // namespace

uint32_t TruncatedCopyLength(SetupState& state, FileHandle setup_file, bool from_loaded_package) {
  if (from_loaded_package) {
    uint32_t position = state.stream.data_position;
    return position == 0 || position > UINT32_MAX - kCountSize ? 0 : position + kCountSize;
  }
  bool found = LocatePackage(state, setup_file);
  state.package.locator_window.Free();
  return found ? WalkToFileDataCount(setup_file, state.package.first_chunk_offset) : 0;
}

bool CopyFilePrefix(FileHandle from, FileHandle to, uint32_t length) {
  if (SeekFromStart(from, 0) != 0) return false;
  MemSlot block;
  if (!block.Alloc(length < kCopyBlock ? length : kCopyBlock)) return false;
  for (uint32_t left = length; left > 0;) {
    uint32_t n = left < kCopyBlock ? left : kCopyBlock;
    if (ReadExact(from, block.data(), n) != 0 || WriteExact(to, block.data(), n) != 0) return false;
    left -= n;
  }
  return true;
}

}  // namespace tarnix
