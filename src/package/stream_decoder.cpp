/*
 * Unpacks zlib and bzip2 streams block by block. The two public functions describe the destination
 * in a Sink, Dispatch reads the method byte and picks a codec, and RunCodec feeds input to the
 * library and hands what comes out to Emit. For a file, the output goes through a reused buffer;
 * for memory, the library writes straight to the destination. RunCodec keeps
 * state.stream.decoder_status up to date on the way, so that a failure leaves the stage it
 * happened in, and clears it on success.
 */
#include "package/stream_decoder.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstring>

#include "package/checksum.h"
#include "package/data_reader.h"
#include "package/package_format.h"

// libbzip2 built without stdio calls this function on an internal assertion failure and expects
// the program to define it. It needs C linkage, as the library refers to it by its plain C name.
extern "C" void bz_internal_error(int) {}

namespace tarnix {

namespace {

// Where decoded bytes go: a memory block given once, or a file written in
// blocks through an output buffer.
struct Sink {
  FileHandle file = kNoFile;
  uint8_t* memory = nullptr;
  size_t capacity = 0;
  uint32_t* written = nullptr;
  uint32_t* checksum = nullptr;
  uint64_t limit = kNoOutputLimit;
  uint64_t* emitted = nullptr;  // bytes so far, against the limit
  bool to_file() const { return file != kNoFile; }
};

// Owns the two work buffers of one decode.
struct Buffers {
  MemSlot input;
  MemSlot output;
  bool Allocate(bool need_output) {
    return input.Alloc(kDecodeInputBlock) && (!need_output || output.Alloc(kDecodeOutputBlock));
  }
};

uint32_t Status(uint32_t stage_code, int library_result) {
  // The stage goes above the low byte, which takes the library's result cut to 8 bits: stage 0x11
  // with Z_DATA_ERROR (-3) gives 0x11FD. Without the mask, the sign bits of a negative result
  // would overwrite the stage.
  return (stage_code << 8) | (static_cast<uint32_t>(library_result) & 0xFF);
}

// Accounts for the bytes one codec step produced and writes them when the sink is a file. Memory
// output is already in place, and DecodeToMemory sets none of the counters, so for it this does
// nothing.
int Emit(const Sink& sink, const uint8_t* bytes, size_t produced) {
  if (produced == 0) return kDecodeOk;
  if (sink.emitted) {
    *sink.emitted += produced;
    // Tested before the write, so the piece that crosses the limit reaches neither the file nor
    // the checksum. With a limit of 20000, a first piece of 12288 is written and a second one of
    // the same size, making 24576, is refused.
    if (*sink.emitted > sink.limit) return kDecodeBadData;
  }
  if (sink.written) *sink.written += static_cast<uint32_t>(produced);
  if (sink.checksum) *sink.checksum = UpdateChecksum(*sink.checksum, bytes, produced);
  if (sink.to_file() && WriteExact(sink.file, bytes, produced) != 0) return kDecodeWriteError;
  return kDecodeOk;
}

// The zlib and bzip2 libraries behind one small interface, so that one loop
// drives both.
struct ZlibCodec {
  z_stream zs{};
  static constexpr int kMemError = Z_MEM_ERROR;
  // inflateInit_ compares just the first character of the version string with the library's own,
  // and the structure size exactly.
  int Init() { return inflateInit_(&zs, "1.1.3", static_cast<int>(sizeof(z_stream))); }
  int Step() { return inflate(&zs, Z_NO_FLUSH); }
  int End() { return inflateEnd(&zs); }
  // Z_BUF_ERROR means that inflate could make no progress with the room or input it had. It is not
  // fatal, and RunCodec settles that case by its own progress test.
  static bool Ok(int r) { return r == Z_OK || r == Z_BUF_ERROR; }
  static bool Ended(int r) { return r == Z_STREAM_END; }
  void SetInput(uint8_t* p, size_t n) { zs.next_in = p; zs.avail_in = static_cast<uInt>(n); }
  void SetOutput(uint8_t* p, size_t n) { zs.next_out = p; zs.avail_out = static_cast<uInt>(n); }
  size_t InputLeft() const { return zs.avail_in; }
  size_t OutputLeft() const { return zs.avail_out; }
  uint8_t* OutputAt() const { return zs.next_out; }
};

struct Bzip2Codec {
  bz_stream bs{};
  static constexpr int kMemError = BZ_MEM_ERROR;
  int Init() { return BZ2_bzDecompressInit(&bs, 0, 0); }
  int Step() { return BZ2_bzDecompress(&bs); }
  int End() { return BZ2_bzDecompressEnd(&bs); }
  static bool Ok(int r) { return r == BZ_OK; }
  static bool Ended(int r) { return r == BZ_STREAM_END; }
  void SetInput(uint8_t* p, size_t n) {
    bs.next_in = reinterpret_cast<char*>(p);
    bs.avail_in = static_cast<unsigned>(n);
  }
  void SetOutput(uint8_t* p, size_t n) {
    bs.next_out = reinterpret_cast<char*>(p);
    bs.avail_out = static_cast<unsigned>(n);
  }
  size_t InputLeft() const { return bs.avail_in; }
  size_t OutputLeft() const { return bs.avail_out; }
  uint8_t* OutputAt() const { return reinterpret_cast<uint8_t*>(bs.next_out); }
};

// Runs one packed stream of n input bytes through the codec.
template <typename Codec>
int RunCodec(SetupState& state, FileHandle* input, size_t n, const Sink& sink, uint32_t stage_code) {
  uint32_t& status = state.stream.decoder_status;
  Codec codec;
  int r = codec.Init();
  status = Status(stage_code, r);
  // A failed Init leaves nothing for End to release, so this returns at once; later failures leave
  // the loop and still reach End.
  if (r != 0) return r == Codec::kMemError ? kDecodeNoMemory : kDecodeBadData;

  Buffers buffers;
  int result = kDecodeOk;
  if (!buffers.Allocate(sink.to_file())) result = kDecodeNoMemory;
  // Memory output is set once and the codec advances through it; file output is set again before
  // each step, so the buffer is reused from its start.
  if (!sink.to_file()) codec.SetOutput(sink.memory, sink.capacity);

  bool ended = false;
  while (result == kDecodeOk && n > 0 && !ended) {
    size_t m = n < kDecodeInputBlock ? n : kDecodeInputBlock;
    n -= m;
    if (ReadData(state, input, buffers.input.data(), m) != 0) {
      result = kDecodeReadError;
      break;
    }
    codec.SetInput(buffers.input.data(), m);
    for (;;) {
      size_t in_before = codec.InputLeft();
      uint8_t* out_start = sink.to_file() ? buffers.output.data() : codec.OutputAt();
      if (sink.to_file()) codec.SetOutput(out_start, kDecodeOutputBlock);
      size_t room_before = codec.OutputLeft();
      r = codec.Step();
      if (!Codec::Ok(r) && !Codec::Ended(r)) {
        // The status still holds the base stage from Init, and the OR adds the step stage: 0x1000
        // | 0x11FD is 0x11FD. This works because the base codes have a zero low digit.
        status |= Status(stage_code + 1, r);
        result = kDecodeBadData;
        break;
      }
      size_t produced = room_before - codec.OutputLeft();
      result = Emit(sink, out_start, produced);
      if (result != kDecodeOk) break;
      if (Codec::Ended(r)) {
        ended = true;
        break;
      }
      // A full output buffer may mean that the library holds more decoded bytes, so another step
      // follows even with no input left. Leaving here could strand the end of the data.
      bool output_full = codec.OutputLeft() == 0;
      if (codec.InputLeft() == 0 && !output_full) break;  // wants the next input block
      if (produced == 0 && codec.InputLeft() == in_before) {
        // No progress: the memory block is full while input remains.
        if (!sink.to_file() && codec.InputLeft() > 0) {
          status |= Status(stage_code + 1, r);
          result = kDecodeBadData;
        }
        break;
      }
    }
  }
  r = codec.End();
  // An error from the decoding itself takes precedence; the result of End counts only when nothing
  // failed before.
  if (r != 0 && result == kDecodeOk) {
    status = Status(stage_code + 2, r);
    result = kDecodeBadData;
  }
  if (result == kDecodeOk) status = 0;
  return result;
}

int Dispatch(SetupState& state, FileHandle* input, uint32_t packed_length, const Sink& sink,
             bool to_file) {
  uint8_t method = 0;
  // A method byte that cannot be read is a read failure like any other
  // short read, not bad data: the message names the reading.
  if (int r = ReadData(state, input, &method, 1); r != 0) return kDecodeReadError;
  size_t n;
  if (packed_length == 0) {
    int64_t len = GetFileLength(*input);
    n = len < 0 ? 0 : static_cast<size_t>(len);
  } else {
    // The packed length includes the method byte already read: 101 leaves 100 bytes for the codec.
    n = packed_length - 1;
  }
  if (n == 0) return kDecodeOk;
  switch (method) {
    case kMethodZlib:
      return RunCodec<ZlibCodec>(state, input, n, sink, to_file ? stage::kZlibFile : stage::kZlibMemory);
    case kMethodBzip2:
      return RunCodec<Bzip2Codec>(state, input, n, sink,
                                  to_file ? stage::kBzip2File : stage::kBzip2Memory);
    default:
      return kDecodeBadData;
  }
}

}  // namespace

int DecodeToMemory(SetupState& state, uint8_t* destination, FileHandle* input, size_t capacity,
                   uint32_t packed_length) {
  Sink sink;
  sink.memory = destination;
  sink.capacity = capacity;
  return Dispatch(state, input, packed_length, sink, false);
}

int DecodeToFile(SetupState& state, FileHandle output, FileHandle* input, uint32_t packed_length,
                 uint32_t* written, uint32_t* checksum, uint64_t limit) {
  if (written) *written = 0;
  if (checksum) *checksum = 0;
  // Counted in 64 bits apart from *written, which has 32 and would wrap at 4 GiB. The sink points
  // at this local, which outlives the Dispatch call.
  uint64_t emitted = 0;
  Sink sink;
  sink.limit = limit;
  sink.emitted = &emitted;
  sink.file = output;
  sink.written = written;
  sink.checksum = checksum;
  return Dispatch(state, input, packed_length, sink, true);
}

}  // namespace tarnix
