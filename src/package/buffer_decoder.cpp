#include "package/buffer_decoder.h"

#include <bzlib.h>
#include <zlib.h>

#include "package/lzma_decoder.h"
#include "package/package_format.h"
#include "package/stream_decoder.h"

namespace tarnix {

namespace {

// Output granted per step: small enough that the reader of a block sees
// its first files soon, large enough that the locking costs nothing.
constexpr size_t kStep = 256 * 1024;

size_t NextLimit(size_t made, size_t size) { return size - made < kStep ? size : made + kStep; }

bool Report(DecodeProgress* progress, size_t made) { return progress == nullptr || progress->Decoded(made); }

int Lzma(const uint8_t* in, size_t n, uint8_t* out, size_t size, size_t* made, DecodeProgress* progress) {
  if (n < kLzmaPropertiesSize) return kDecodeBadData;
  LzmaDecoder d;
  LzmaDecoder::Result r = d.StartInto(in, n, out, size);
  if (r != LzmaDecoder::kOk) return r == LzmaDecoder::kNoMemory ? kDecodeNoMemory : kDecodeBadData;
  in += kLzmaPropertiesSize;
  n -= kLzmaPropertiesSize;
  for (;;) {
    size_t used = 0, limit = NextLimit(*made, size), before = *made;
    bool full = *made == size;
    r = d.RunInto(in, n, &used, limit, made);
    in += used;
    n -= used;
    if (r == LzmaDecoder::kEnded) return kDecodeOk;
    // Anything but the end marker after the last byte is more than the size.
    if (r == LzmaDecoder::kBadData) return full ? kDecodeOverflow : kDecodeBadData;
    // The input ends inside the stream (without the end marker).
    if (n == 0 && (full || *made < limit)) return kDecodeOk;
    // A step that takes no input and makes no output would do so again for
    // ever. With the room full, that is the decoder's answer when its range
    // coder reads as finished: the stream may end there without its marker.
    if (used == 0 && *made == before) return full ? kDecodeOk : kDecodeBadData;
    if (!Report(progress, *made)) return kDecodeStopped;
  }
}

// zlib and bzip2 run in one call each: a file of its own is at most a few
// MiB, and no one reads it before it is whole.
int Zlib(const uint8_t* in, size_t n, uint8_t* out, size_t room, size_t* made) {
  z_stream zs{};
  if (inflateInit_(&zs, "1.1.3", static_cast<int>(sizeof(z_stream))) != Z_OK) return kDecodeNoMemory;
  zs.next_in = const_cast<uint8_t*>(in);
  zs.avail_in = static_cast<uInt>(n);
  zs.next_out = out;
  zs.avail_out = static_cast<uInt>(room);
  int r = inflate(&zs, Z_FINISH);
  *made = room - zs.avail_out;
  inflateEnd(&zs);
  if (r == Z_STREAM_END || (r == Z_BUF_ERROR && zs.avail_in == 0 && *made < room)) return kDecodeOk;
  if (*made == room) return kDecodeOverflow;
  return r == Z_MEM_ERROR ? kDecodeNoMemory : kDecodeBadData;
}

int Bzip2(const uint8_t* in, size_t n, uint8_t* out, size_t room, size_t* made) {
  bz_stream bs{};
  if (BZ2_bzDecompressInit(&bs, 0, 0) != BZ_OK) return kDecodeNoMemory;
  bs.next_in = reinterpret_cast<char*>(const_cast<uint8_t*>(in));
  bs.avail_in = static_cast<unsigned>(n);
  bs.next_out = reinterpret_cast<char*>(out);
  bs.avail_out = static_cast<unsigned>(room);
  // bzip2 may return between its stream's parts with input and room left.
  int r;
  unsigned in_before, out_before;
  do {
    in_before = bs.avail_in;
    out_before = bs.avail_out;
    r = BZ2_bzDecompress(&bs);
  } while (r == BZ_OK && bs.avail_in > 0 && bs.avail_out > 0 &&
           (bs.avail_in != in_before || bs.avail_out != out_before));
  *made = room - bs.avail_out;
  BZ2_bzDecompressEnd(&bs);
  if (r == BZ_STREAM_END || (r == BZ_OK && bs.avail_in == 0 && *made < room)) return kDecodeOk;
  if (r == BZ_OK && *made == room) return kDecodeOverflow;
  return r == BZ_MEM_ERROR ? kDecodeNoMemory : kDecodeBadData;
}

}  // namespace

int DecodeBuffer(const uint8_t* packed, size_t n, uint8_t* out, size_t size, size_t* made,
                 DecodeProgress* progress) {
  *made = 0;
  if (n == 0) return kDecodeReadError;
  if (n == 1) return kDecodeOk;  // the method byte alone: an empty file
  int r;
  switch (packed[0]) {
    case kMethodZlib: r = Zlib(packed + 1, n - 1, out, size, made); break;
    case kMethodBzip2: r = Bzip2(packed + 1, n - 1, out, size, made); break;
    case kMethodLzma: r = Lzma(packed + 1, n - 1, out, size, made, progress); break;
    default: return kDecodeBadData;
  }
  if (r == kDecodeOk) Report(progress, *made);
  return r;
}

}  // namespace tarnix
