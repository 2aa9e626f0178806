#include "tarnix_pack/item_check.h"

#include <bzlib.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "package/sha256.h"

namespace tarnix_pack {

namespace {

constexpr uint32_t kInputBlock = 1u << 20;
constexpr size_t kOutputBlock = 64 * 1024;
// Methods without a streaming decoder here are unpacked whole, up to this.
constexpr uint32_t kWholeItemLimit = 256u << 20;

// Takes decoded bytes: counts, sums and hashes them, and stops past the size.
class Taker {
 public:
  Taker(const SetupItem& item, ItemCheck* check) : limit_(item.size), check_(check) {}
  bool Take(const uint8_t* p, size_t n, std::string* error) {
    check_->size += n;
    if (check_->size > limit_) return *error = "the stream holds more than its size", false;
    uint32_t sum = check_->checksum;
    for (size_t i = 0; i < n; ++i) sum = ((sum << 1) | (sum >> 31)) + p[i];
    check_->checksum = sum;
    hash_.Update(p, n);
    return true;
  }
  void Finish() { hash_.Finish(check_->digest.data()); }

 private:
  uint64_t limit_;
  ItemCheck* check_;
  tarnix::Sha256 hash_;
};

// One packed stream format behind Feed: input in, decoded bytes to the taker;
// true once the stream has ended.
struct Decoder {
  virtual ~Decoder() = default;
  virtual bool Start() = 0;
  virtual bool Feed(const uint8_t* in, size_t n, Taker& taker, bool* ended, std::string* error) = 0;
};

struct ZlibDecoder : Decoder {
  z_stream z{};
  bool started = false;
  ~ZlibDecoder() override {
    if (started) inflateEnd(&z);
  }
  bool Start() override { return started = inflateInit(&z) == Z_OK; }
  bool Feed(const uint8_t* in, size_t n, Taker& taker, bool* ended, std::string* error) override {
    uint8_t out[kOutputBlock];
    z.next_in = const_cast<Bytef*>(in);
    z.avail_in = static_cast<uInt>(n);
    while (!*ended) {
      z.next_out = out;
      z.avail_out = sizeof out;
      uInt in_before = z.avail_in;
      int r = inflate(&z, Z_NO_FLUSH);
      if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) return *error = "the zlib stream is corrupt", false;
      if (!taker.Take(out, sizeof out - z.avail_out, error)) return false;
      *ended = r == Z_STREAM_END;
      // Wants more input, or can make no progress with what it has.
      if (z.avail_out != 0 || (z.avail_in == in_before && z.avail_out == sizeof out)) break;
    }
    return true;
  }
};

struct Bzip2Decoder : Decoder {
  bz_stream b{};
  bool started = false;
  ~Bzip2Decoder() override {
    if (started) BZ2_bzDecompressEnd(&b);
  }
  bool Start() override { return started = BZ2_bzDecompressInit(&b, 0, 0) == BZ_OK; }
  bool Feed(const uint8_t* in, size_t n, Taker& taker, bool* ended, std::string* error) override {
    char out[kOutputBlock];
    b.next_in = const_cast<char*>(reinterpret_cast<const char*>(in));
    b.avail_in = static_cast<unsigned>(n);
    while (!*ended) {
      b.next_out = out;
      b.avail_out = sizeof out;
      unsigned in_before = b.avail_in;
      int r = BZ2_bzDecompress(&b);
      if (r != BZ_OK && r != BZ_STREAM_END) return *error = "the bzip2 stream is corrupt", false;
      if (!taker.Take(reinterpret_cast<uint8_t*>(out), sizeof out - b.avail_out, error)) return false;
      *ended = r == BZ_STREAM_END;
      if (b.avail_out != 0 || (b.avail_in == in_before && b.avail_out == sizeof out)) break;
    }
    return true;
  }
};

// Any other method: the whole packed stream through UnpackStream.
bool DecodeWhole(DataStream& stream, const SetupItem& item, Taker& taker, std::string* volume, std::string* error) {
  if (item.size > kWholeItemLimit || item.packed_size > kWholeItemLimit)
    return *error = "an item of this packing method above 256 MiB cannot be checked", false;
  pw::Bytes packed, content;
  if (!stream.Read(item.data_offset, item.packed_size, &packed, volume, error)) return false;
  if (!UnpackStream(packed.data(), packed.size(), item.size, &content, error)) return false;
  return taker.Take(content.data(), content.size(), error);
}

}  // namespace

bool DecodeItem(DataStream& stream, const SetupItem& item, ItemCheck* check, std::string* volume,
                std::string* error) {
  *check = ItemCheck{};
  Taker taker(item, check);
  if (item.packed_size == 0) return *error = "the item has no packed data", false;
  pw::Bytes block;
  if (!stream.Read(item.data_offset, 1, &block, volume, error)) return false;
  std::unique_ptr<Decoder> decoder;
  if (block[0] == 1) decoder = std::make_unique<ZlibDecoder>();
  if (block[0] == 2) decoder = std::make_unique<Bzip2Decoder>();
  if (!decoder) {
    if (!DecodeWhole(stream, item, taker, volume, error)) return false;
  } else {
    if (!decoder->Start()) return *error = "the decoder cannot start", false;
    bool ended = false;
    std::string where;
    for (uint64_t at = 1; at < item.packed_size && !ended;) {
      uint32_t n = static_cast<uint32_t>(std::min<uint64_t>(kInputBlock, item.packed_size - at));
      if (!stream.Read(item.data_offset + at, n, &block, &where, error)) return false;
      // A stream that breaks is named by the files that hold the bytes it broke on.
      if (!decoder->Feed(block.data(), block.size(), taker, &ended, error))
        return *volume = stream.FilesHolding(item.data_offset + at, n), false;
      at += n;
    }
    if (!ended) return *error = "the packed stream ends before its data", false;
  }
  if (check->size != item.size)
    return *error = "the stream holds " + std::to_string(check->size) + " bytes, not " + std::to_string(item.size), false;
  taker.Finish();
  return true;
}

const uint8_t* ItemDigestOf(const SetupLanguage& language, size_t index) {
  const pw::Bytes& d = language.digests;
  if (d.size() < 4) return nullptr;
  uint64_t count = Get32(d, 0);
  if (d.size() != 4 + 32 * count || index >= count) return nullptr;
  return d.data() + 4 + 32 * index;
}

}  // namespace tarnix_pack
