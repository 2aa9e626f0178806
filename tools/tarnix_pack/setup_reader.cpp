#include "tarnix_pack/setup_reader.h"

#include <bzlib.h>
#include <fcntl.h>
#include <lzma.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarnix_pack {

namespace {

constexpr uint64_t kSearchStart = 1012;
constexpr uint64_t kSearchWindow = 198988;
constexpr uint16_t kChunkFileData = 32639;
constexpr uint32_t kMaxChunk = 64u << 20;
// The setup's own limit: it refuses a seventeenth language.
constexpr size_t kMaxLanguages = 16;

uint16_t Get16(const pw::Bytes& b, size_t at) { return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | b[at + 1] << 8) : 0; }

// A regular file only: a folder opens and reads nothing, and the open of a
// pipe without a writer would wait for one (hence not blocking).
class File {
 public:
  explicit File(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      missing_ = errno == ENOENT;
      return;
    }
    struct stat st;
    bool examined = fstat(fd, &st) == 0;
    if (examined && S_ISREG(st.st_mode)) f_ = fdopen(fd, "rb");
    else if (examined) why_ = S_ISDIR(st.st_mode) ? ": a folder, not a file" : ": no regular file (a device or a pipe?)";
    if (!f_) close(fd);
  }
  ~File() {
    if (f_) std::fclose(f_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  bool ok() const { return f_ != nullptr; }
  bool missing() const { return missing_; }
  // What is wrong with a file that opens, after ": "; empty otherwise.
  const char* why() const { return why_; }
  uint64_t Size() {
    std::fseek(f_, 0, SEEK_END);
    return static_cast<uint64_t>(std::ftell(f_));
  }
  bool Read(uint64_t at, size_t n, uint8_t* out) {
    return std::fseek(f_, static_cast<long>(at), SEEK_SET) == 0 && std::fread(out, 1, n, f_) == n;
  }

 private:
  FILE* f_ = nullptr;
  bool missing_ = false;
  const char* why_ = "";
};

}  // namespace

uint32_t Get32(const pw::Bytes& b, size_t at) {
  if (at + 4 > b.size() || at + 4 < at) return 0;
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

const std::string& SetupItem::Name() const {
  static const std::string empty;
  return strings.empty() ? empty : strings[0];
}

namespace {

// Room for decoded bytes is added as they come, a block at a time, and never
// beyond one byte more than announced: what a stream claims costs nothing
// until it really decodes to it.
constexpr size_t kGrowth = 1u << 20;

bool Grow(pw::Bytes* out, size_t size, uint8_t** at, size_t* room) {
  size_t have = out->size();
  if (have > size) return false;
  size_t grow = std::min(kGrowth, size + 1 - have);
  out->resize(have + grow);
  *at = out->data() + have;
  *room = grow;
  return true;
}

bool UnpackZlib(const uint8_t* data, size_t n, size_t size, pw::Bytes* out, std::string* error) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return *error = "zlib cannot start", false;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(n);
  int r = Z_OK;
  uint8_t* at = nullptr;
  size_t room = 0;
  while (r == Z_OK && Grow(out, size, &at, &room)) {
    z.next_out = at;
    z.avail_out = static_cast<uInt>(room);
    r = inflate(&z, Z_NO_FLUSH);
    out->resize(out->size() - z.avail_out);
  }
  inflateEnd(&z);
  if (out->size() > size) return *error = "the zlib stream holds more than its size", false;
  if (r != Z_STREAM_END) return *error = "the zlib stream is corrupt", false;
  return true;
}

bool UnpackBzip2(const uint8_t* data, size_t n, size_t size, pw::Bytes* out, std::string* error) {
  bz_stream b = {};
  if (BZ2_bzDecompressInit(&b, 0, 0) != BZ_OK) return *error = "bzip2 cannot start", false;
  b.next_in = const_cast<char*>(reinterpret_cast<const char*>(data));
  b.avail_in = static_cast<unsigned>(n);
  int r = BZ_OK;
  uint8_t* at = nullptr;
  size_t room = 0;
  while (r == BZ_OK && Grow(out, size, &at, &room)) {
    unsigned in_before = b.avail_in;
    b.next_out = reinterpret_cast<char*>(at);
    b.avail_out = static_cast<unsigned>(room);
    r = BZ2_bzDecompress(&b);
    out->resize(out->size() - b.avail_out);
    if (r == BZ_OK && b.avail_in == 0 && in_before == 0) r = BZ_UNEXPECTED_EOF;  // ran dry
  }
  BZ2_bzDecompressEnd(&b);
  if (out->size() > size) return *error = "the bzip2 stream holds more than its size", false;
  if (r != BZ_STREAM_END) return *error = "the bzip2 stream is corrupt", false;
  return true;
}

}  // namespace

bool UnpackStream(const uint8_t* data, size_t n, size_t size, pw::Bytes* out, std::string* error) {
  if (n < 1) return *error = "the packed stream is empty", false;
  out->clear();
  bool ok;
  if (data[0] == 1) {
    ok = UnpackZlib(data + 1, n - 1, size, out, error);
  } else if (data[0] == 2) {
    ok = UnpackBzip2(data + 1, n - 1, size, out, error);
  } else if (data[0] == 3) {
    return UnpackLzma(data + 1, n - 1, size, out, error);
  } else {
    return *error = "unknown packing method " + std::to_string(data[0]), false;
  }
  if (!ok) return false;
  if (out->size() != size)
    return *error = std::string(data[0] == 1 ? "the zlib" : "the bzip2") + " stream holds " +
                    std::to_string(out->size()) + " bytes, not " + std::to_string(size), false;
  return true;
}

bool UnpackLzma(const uint8_t* data, size_t n, size_t size, pw::Bytes* out, std::string* error) {
  out->assign(size, 0);
  if (n < 5) return *error = "the LZMA stream has no properties", false;
  lzma_options_lzma opt = {};
  uint32_t dict = Get32(pw::Bytes(data + 1, data + 5), 0);
  unsigned props = data[0];
  if (props >= 9 * 5 * 5) return *error = "the LZMA properties are invalid", false;
  opt.lc = props % 9;
  opt.lp = props / 9 % 5;
  opt.pb = props / 45;
  opt.dict_size = std::max<uint32_t>(dict, 4096);
  // The same limit as the setup's: a larger dictionary is refused there.
  if (dict > (64u << 20)) return *error = "the LZMA dictionary is larger than 64 MiB", false;
  lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, &opt}, {LZMA_VLI_UNKNOWN, nullptr}};
  lzma_stream z = LZMA_STREAM_INIT;
  if (lzma_raw_decoder(&z, filters) != LZMA_OK) return *error = "the LZMA properties are invalid", false;
  pw::Bytes room(size + 1);  // one byte more tells a longer stream
  z.next_in = data + 5;
  z.avail_in = n - 5;
  z.next_out = room.data();
  z.avail_out = room.size();
  lzma_ret r = lzma_code(&z, LZMA_FINISH);
  size_t produced = room.size() - z.avail_out;
  lzma_end(&z);
  if (r != LZMA_STREAM_END && r != LZMA_OK && r != LZMA_BUF_ERROR) return *error = "the LZMA stream is corrupt", false;
  if (produced > size) return *error = "the LZMA stream holds more than its size", false;
  if (produced != size) return *error = "the LZMA stream holds " + std::to_string(produced) + " bytes, not " + std::to_string(size), false;
  if (size) std::memcpy(out->data(), room.data(), size);
  return true;
}

std::optional<std::string> LanguageField(const pw::Bytes& block, size_t field) {
  uint32_t at = Get32(block, field);
  if (at == 0 || at >= block.size()) return std::nullopt;
  const void* end = std::memchr(block.data() + at, 0, block.size() - at);
  if (!end) return std::nullopt;
  return std::string(reinterpret_cast<const char*>(block.data() + at));
}

std::string LanguageText(const pw::Bytes& block, int group, int index) {
  if (group < 0 || group >= 10) return "";
  uint32_t at = Get32(block, 62 + 4 * static_cast<size_t>(group));
  if (at == 0 || at + 2 > block.size()) return "";
  uint16_t n = Get16(block, at);
  if (index < 0 || index >= n) return "";
  size_t p = at + 2;
  for (int i = 0; i <= index; ++i) {
    const void* end = p < block.size() ? std::memchr(block.data() + p, 0, block.size() - p) : nullptr;
    if (!end) return "";
    size_t len = static_cast<const uint8_t*>(end) - (block.data() + p);
    if (i == index) return std::string(reinterpret_cast<const char*>(block.data() + p), len);
    p += len + 1;
  }
  return "";
}

bool ParseFileList(const pw::Bytes& list, std::vector<SetupItem>* items, std::string* error) {
  uint32_t count = Get32(list, 0);
  if (list.size() < 4) return *error = "the file list is shorter than its count", false;
  size_t at = 4;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = Get32(list, at);
    if (size < 32 || at + size > list.size())
      return *error = "file item " + std::to_string(i + 1) + " runs past the end of the file list", false;
    SetupItem item;
    item.status = Get16(list, at + 4);
    item.icon_index = Get16(list, at + 6);
    item.flags = Get32(list, at + 8);
    item.destination = Get32(list, at + 12);
    item.checksum = Get32(list, at + 16);
    item.size = Get32(list, at + 20);
    item.data_offset = Get32(list, at + 24);
    item.packed_size = Get32(list, at + 28);
    size_t p = at + 32;
    if (item.flags & 0x6) {
      item.version_ms = Get32(list, p);
      item.version_ls = Get32(list, p + 4);
      item.language_id = Get32(list, p + 16);
      p += 20;
    }
    if (item.flags & 0x8) p += 24;
    size_t end = at + size;
    if (p > end) return *error = "file item " + std::to_string(i + 1) + " is shorter than its fields", false;
    while (p < end) {
      const void* z = std::memchr(list.data() + p, 0, end - p);
      if (!z) return *error = "a text of file item " + std::to_string(i + 1) + " has no end", false;
      size_t len = static_cast<const uint8_t*>(z) - (list.data() + p);
      item.strings.emplace_back(reinterpret_cast<const char*>(list.data() + p), len);
      p += len + 1;
    }
    items->push_back(std::move(item));
    at = end;
  }
  return true;
}

bool ParseSolidMap(const pw::Bytes& map, const std::vector<SetupItem>& items, SetupLanguage* language,
                   std::string* error) {
  language->solid_blocks.clear();
  language->places.clear();
  uint64_t blocks = Get32(map, 0);
  uint64_t table = 4 + blocks * 12;
  if (map.size() < 4 || table + 4 > map.size()) return *error = "the solid-block map is shorter than its blocks", false;
  for (uint64_t b = 0; b < blocks; ++b) {
    size_t at = static_cast<size_t>(4 + b * 12);
    language->solid_blocks.push_back({Get32(map, at), Get32(map, at + 4), Get32(map, at + 8)});
    if (language->solid_blocks.back().unpacked_size > (256u << 20))
      return *error = "solid block " + std::to_string(b + 1) + " announces more than 256 MiB", false;
  }
  uint32_t n = Get32(map, static_cast<size_t>(table));
  if (n != items.size() || table + 4 + uint64_t{n} * 8 > map.size())
    return *error = "the solid-block map counts other items than the file list", false;
  for (uint32_t i = 0; i < n; ++i) {
    size_t at = static_cast<size_t>(table + 4 + uint64_t{i} * 8);
    SolidPlace p{Get32(map, at), Get32(map, at + 4)};
    if (p.block > blocks) return *error = "file item " + std::to_string(i + 1) + " names a block that is not there", false;
    if (p.block && uint64_t{p.offset} + items[i].size > language->solid_blocks[p.block - 1].unpacked_size)
      return *error = "file item " + std::to_string(i + 1) + " lies outside its block", false;
    language->places.push_back(p);
  }
  return true;
}

bool ReadSetupPackage(const std::string& path, SetupPackage* package, std::string* error) {
  File file(path);
  if (!file.ok()) return *error = "cannot open " + path + file.why(), false;
  package->path = path;
  package->file_size = file.Size();
  uint64_t window = package->file_size > kSearchStart ? std::min(package->file_size - kSearchStart, kSearchWindow) : 0;
  pw::Bytes buffer(window);
  if (window && !file.Read(kSearchStart, window, buffer.data())) return *error = "cannot read " + path, false;
  uint64_t found = 0;
  for (size_t p = 8; p + 6 <= buffer.size(); ++p) {
    if (Get16(buffer, p) == 0x7777 && Get32(buffer, p + 2) == 0x48295467) {
      found = kSearchStart + p;
      break;
    }
  }
  if (!found) return *error = path + " holds no Package (no signature in its first 200000 bytes)", false;
  package->package_offset = found;
  uint64_t at = found + 6;
  for (;;) {
    uint8_t h[8];
    if (!file.Read(at, 8, h)) return *error = path + " ends before its file data", false;
    SetupChunk c;
    c.id = static_cast<uint16_t>(h[0] | h[1] << 8);
    c.packed = h[2] & 1;
    c.offset = at;
    c.length = static_cast<uint32_t>(h[4] | h[5] << 8 | h[6] << 16 | static_cast<uint32_t>(h[7]) << 24);
    if (c.id == kChunkFileData) {
      uint8_t count[4];
      package->data_position = at + 8;
      if (!file.Read(at + 8, 4, count)) return *error = path + " ends inside its file data count", false;
      package->first_segment = static_cast<uint32_t>(count[0] | count[1] << 8 | count[2] << 16 | static_cast<uint32_t>(count[3]) << 24);
      package->chunks.push_back(std::move(c));
      break;
    }
    if (at + 8 + c.length > package->file_size) return *error = "chunk " + std::to_string(c.id) + " runs past the end of " + path, false;
    // The setup's own limit, for each chunk alone: no content above 64 MiB.
    if (!c.packed && c.length > kMaxChunk)
      return *error = "chunk " + std::to_string(c.id) + " holds " + std::to_string(c.length) + " bytes", false;
    pw::Bytes body(c.length);
    if (c.length && !file.Read(at + 8, c.length, body.data())) return *error = "cannot read " + path, false;
    if (c.packed) {
      if (body.size() < 5) return *error = "packed chunk " + std::to_string(c.id) + " is too short", false;
      uint32_t size = Get32(body, 0);
      c.method = body[4];
      if (size > kMaxChunk) return *error = "chunk " + std::to_string(c.id) + " announces " + std::to_string(size) + " bytes", false;
      std::string why;
      if (!UnpackStream(body.data() + 4, body.size() - 4, size, &c.content, &why))
        return *error = "chunk " + std::to_string(c.id) + ": " + why, false;
    } else {
      c.content = std::move(body);
    }
    c.size = c.content.size();
    if (c.length > 0 || c.id == kChunkFileData) {
      if (c.id == 5182) {
        if (package->languages.size() == kMaxLanguages)
          return *error = "more than " + std::to_string(kMaxLanguages) + " languages", false;
        package->languages.emplace_back();
        package->languages.back().block = c.content;
      } else if (c.id == 6100) {
        if (package->languages.empty() || !package->languages.back().has_file_list)
          return *error = "a solid-block map comes before its file list", false;
        // Read once the chunks are: a later list or map replaces this one.
        package->languages.back().solid_map = c.content;
      } else if (c.id == 5178) {
        if (package->languages.empty()) return *error = "a file list comes before the first language", false;
        SetupLanguage& l = package->languages.back();
        std::string why;
        l.items.clear();
        if (!ParseFileList(c.content, &l.items, &why)) return *error = why, false;
        l.has_file_list = true;
      } else if (c.id == 6110 && !package->languages.empty()) {
        package->languages.back().digests = c.content;
      }
    }
    // Only the last settings, product details and system entries are kept,
    // which inspect shows and the setup uses: what is kept stays within a
    // few chunks, however many the setup holds.
    if (c.id == 5173 || c.id == 6120 || c.id == 6130) {
      for (SetupChunk& earlier : package->chunks)
        if (earlier.id == c.id) pw::Bytes().swap(earlier.content);
    } else {
      pw::Bytes().swap(c.content);
    }
    package->chunks.push_back(std::move(c));
    at += 8 + package->chunks.back().length;
  }
  // Each language's last map against its last file list, as the setup
  // holds them.
  for (SetupLanguage& l : package->languages) {
    if (l.solid_map.empty()) continue;
    std::string why;
    if (!ParseSolidMap(l.solid_map, l.items, &l, &why)) return *error = why, false;
  }
  return true;
}

std::string VolumeFileName(const std::string& setup_path, size_t k) {
  std::string base = setup_path;
  size_t dot = base.find_last_of('.');
  size_t slash = base.find_last_of('/');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, ".D%02zu", k);
  return base + suffix;
}

DataStream::DataStream(const SetupPackage& package) : package_(package) {
  Segment s;
  s.path = package.path;
  s.file_offset = package.data_position + 4;
  s.size = package.first_segment;
  s.present = package.file_size > s.file_offset ? std::min(s.size, package.file_size - s.file_offset) : 0;
  segments_.push_back(s);
}

bool DataStream::OpenThrough(uint64_t end, std::string* error) {
  while (segments_.back().base + segments_.back().size < end) {
    const Segment& last = segments_.back();
    if (last.present < last.size) return true;  // the read below names it
    Segment s;
    s.path = VolumeFileName(package_.path, segments_.size());
    s.base = last.base + last.size;
    s.file_offset = 4;
    File f(s.path);
    uint8_t count[4];
    if (!f.ok() && !f.missing()) return *error = "the volume " + s.path + " cannot be read" + f.why(), false;
    if (!f.ok() || !f.Read(0, 4, count)) return *error = "the volume " + s.path + " is missing", false;
    s.size = static_cast<uint32_t>(count[0] | count[1] << 8 | count[2] << 16 | static_cast<uint32_t>(count[3]) << 24);
    uint64_t length = f.Size();
    s.present = std::min<uint64_t>(s.size, length - 4);
    if (s.size == 0) return *error = "the volume " + s.path + " holds no data", false;
    segments_.push_back(s);
  }
  return true;
}

std::string DataStream::FilesHolding(uint64_t offset, uint64_t n) const {
  std::string first, last;
  for (const Segment& s : segments_) {
    if (s.base + s.size <= offset || s.base >= offset + n) continue;
    if (first.empty()) first = s.path;
    last = s.path;
  }
  return first == last ? first : first + " to " + last;
}

bool DataStream::Read(uint64_t offset, uint32_t n, pw::Bytes* out, std::string* volume, std::string* error) {
  out->clear();
  uint64_t end = offset + n;
  if (!OpenThrough(end, error)) return false;
  volume->clear();
  for (const Segment& s : segments_) {
    if (out->size() == n) break;
    uint64_t pos = offset + out->size();
    if (pos < s.base || pos >= s.base + s.size) continue;
    if (volume->empty()) *volume = s.path;
    uint64_t take = std::min<uint64_t>(end, s.base + s.size) - pos;
    uint64_t inside = pos - s.base;
    if (inside + take > s.present)
      return *error = s.path + " is truncated: it holds " + std::to_string(s.present) + " of its " +
                      std::to_string(s.size) + " data bytes", false;
    File f(s.path);
    size_t was = out->size();
    out->resize(was + take);
    if (!f.ok() || !f.Read(s.file_offset + inside, take, out->data() + was)) return *error = "cannot read " + s.path, false;
  }
  if (out->size() != n) {
    for (const Segment& s : segments_)
      if (s.present < s.size)
        return *error = s.path + " is truncated: it holds " + std::to_string(s.present) + " of its " +
                        std::to_string(s.size) + " data bytes", false;
    return *error = "the data stream ends before offset " + std::to_string(end), false;
  }
  return true;
}

}  // namespace tarnix_pack
