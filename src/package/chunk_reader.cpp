#include "package/chunk_reader.h"

#include "common/byte_reader.h"
#include "package/data_reader.h"
#include "package/stream_decoder.h"

namespace tarnix {

namespace {
// Bytes left in the file after the current position, or -1.
int64_t BytesLeft(FileHandle file) {
  int64_t pos = GetFilePos(file), len = GetFileLength(file);
  return pos < 0 || len < 0 ? -1 : len - pos;
}
}  // namespace

bool ReadChunkHeader(FileHandle file, ChunkHeader* header) {
  uint8_t raw[kChunkHeaderSize];
  if (ReadExact(file, raw, sizeof raw) != 0) return false;
  header->id = static_cast<uint16_t>(raw[0] | (raw[1] << 8));
  header->flags = static_cast<uint16_t>(raw[2] | (raw[3] << 8));
  header->length = GetU32(raw + 4);
  return true;
}

int LoadChunkBody(SetupState& state, FileHandle* file, const ChunkHeader& header, MemSlot* slot,
                  uint32_t* size_out) {
  slot->Free();
  // A body longer than what is left of the file is a cut download; checking
  // first keeps a damaged length from causing a huge allocation.
  int64_t left = BytesLeft(*file);
  if (left < 0 || header.length > static_cast<uint64_t>(left)) return kChunkReadFailed;

  uint32_t size = header.length;
  if (header.packed()) {
    uint8_t raw[4];
    if (header.length < 4 || ReadData(state, file, raw, 4) != 0) return kChunkReadFailed;
    size = GetU32(raw);
    // A packed body needs at least its method byte; the content size has a
    // sane ceiling.
    if (header.length < 5 || size > kMaxChunkContent) return kChunkUndecodable;
  } else if (size > kMaxChunkContent) {
    return kChunkUndecodable;
  }
  if (size_out) *size_out = size;
  if (!slot->Alloc(size)) return kChunkNoMemory;

  if (!header.packed()) {
    if (size > 0 && ReadData(state, file, slot->data(), size) != 0) {
      slot->Free();
      return kChunkReadFailed;
    }
    return kChunkOk;
  }
  if (DecodeToMemory(state, slot->data(), file, size, header.length - 4) != kDecodeOk) {
    slot->Free();
    return kChunkUndecodable;
  }
  return kChunkOk;
}

}  // namespace tarnix
