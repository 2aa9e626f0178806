#include "tarnix_pack/pe_version.h"

#include <cstring>
#include <utility>

namespace tarnix_pack {
namespace {

constexpr uint32_t kResourceTypeVersion = 16;
constexpr uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr int kMaxBlockDepth = 4;

// A bounds-checked view of the file's bytes.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Has(uint64_t at, uint64_t n) const { return at <= size_ && n <= size_ - at; }
  std::optional<uint16_t> U16(uint64_t at) const {
    if (!Has(at, 2)) return std::nullopt;
    return static_cast<uint16_t>(data_[at] | data_[at + 1] << 8);
  }
  std::optional<uint32_t> U32(uint64_t at) const {
    if (!Has(at, 4)) return std::nullopt;
    return static_cast<uint32_t>(data_[at]) | static_cast<uint32_t>(data_[at + 1]) << 8 |
           static_cast<uint32_t>(data_[at + 2]) << 16 | static_cast<uint32_t>(data_[at + 3]) << 24;
  }
  size_t size() const { return size_; }

 private:
  const uint8_t* data_;
  size_t size_;
};

struct Section {
  uint32_t virtual_address, virtual_size, raw_offset, raw_size;
};

// Maps a relative virtual address to a file offset through the section table.
class AddressMap {
 public:
  AddressMap(const Bytes& file, uint64_t table, uint16_t count) : file_(file), table_(table), count_(count) {}
  std::optional<uint64_t> ToOffset(uint32_t rva, uint32_t length) const {
    for (uint16_t i = 0; i < count_; ++i) {
      uint64_t at = table_ + 40ull * i;
      auto va = file_.U32(at + 12), vs = file_.U32(at + 8), rs = file_.U32(at + 16), ro = file_.U32(at + 20);
      if (!va || !vs || !rs || !ro) return std::nullopt;
      uint32_t extent = *vs > *rs ? *vs : *rs;
      if (rva < *va || rva - *va >= extent) continue;
      uint64_t inside = rva - *va;
      uint64_t offset = static_cast<uint64_t>(*ro) + inside;
      // Only bytes the file really holds count.
      if (inside + length > *rs || !file_.Has(offset, length)) return std::nullopt;
      return offset;
    }
    return std::nullopt;
  }

 private:
  const Bytes& file_;
  uint64_t table_;
  uint16_t count_;
};

// The first entry of a resource directory, or the one with the given id.
std::optional<uint32_t> DirectoryEntry(const Bytes& file, uint64_t root, uint64_t dir, uint32_t root_size,
                                       std::optional<uint32_t> id) {
  if (dir - root + 16 > root_size) return std::nullopt;
  auto named = file.U16(dir + 12), ids = file.U16(dir + 14);
  if (!named || !ids) return std::nullopt;
  uint32_t count = static_cast<uint32_t>(*named) + *ids;
  for (uint32_t i = 0; i < count; ++i) {
    uint64_t entry = dir + 16 + 8ull * i;
    if (entry - root + 8 > root_size) return std::nullopt;
    auto name = file.U32(entry), target = file.U32(entry + 4);
    if (!name || !target) return std::nullopt;
    if (id && (*name & 0x80000000u || *name != *id)) continue;
    return *target;
  }
  return std::nullopt;
}

// Walks resource type 16 down to its first name and first language; gives
// the file offset and size of the version data.
std::optional<std::pair<uint64_t, uint32_t>> FindVersionData(const Bytes& file, const AddressMap& map,
                                                              uint32_t rva, uint32_t size) {
  auto root = map.ToOffset(rva, size);
  if (!root) return std::nullopt;
  uint64_t dir = *root;
  std::optional<uint32_t> want = kResourceTypeVersion;
  for (int level = 0; level < 3; ++level) {
    auto target = DirectoryEntry(file, *root, dir, size, want);
    if (!target) return std::nullopt;
    bool subdirectory = *target & 0x80000000u;
    uint32_t offset = *target & 0x7FFFFFFFu;
    if (offset >= size) return std::nullopt;
    if (level < 2) {
      if (!subdirectory) return std::nullopt;
      dir = *root + offset;
      want.reset();
      continue;
    }
    if (subdirectory || offset + 16ull > size) return std::nullopt;
    auto data_rva = file.U32(*root + offset), data_size = file.U32(*root + offset + 4);
    if (!data_rva || !data_size) return std::nullopt;
    auto at = map.ToOffset(*data_rva, *data_size);
    if (!at) return std::nullopt;
    return std::make_pair(*at, *data_size);
  }
  return std::nullopt;
}

// One block of the version data: u16 length, u16 value length, u16 type, a
// UTF-16 key, padding to 4, the value, padding, then child blocks.
struct Block {
  uint64_t start = 0, end = 0, value = 0, children = 0;
  uint16_t value_length = 0;
  char key[32] = {};  // the key's ASCII letters, enough for the names looked for
};

std::optional<Block> ReadBlock(const Bytes& file, uint64_t at, uint64_t limit) {
  auto length = file.U16(at), value_length = file.U16(at + 2);
  if (!length || !value_length || *length < 6 || at + *length > limit) return std::nullopt;
  Block b;
  b.start = at;
  b.end = at + *length;
  b.value_length = *value_length;
  uint64_t p = at + 6;
  size_t k = 0;
  for (;;) {
    auto c = file.U16(p);
    if (!c || p + 2 > b.end) return std::nullopt;
    p += 2;
    if (*c == 0) break;
    if (k + 1 < sizeof b.key) b.key[k++] = *c < 128 ? static_cast<char>(*c) : '?';
  }
  b.value = (p + 3) & ~3ull;
  b.children = b.value;
  return b;
}

bool ReadTranslation(const Bytes& file, const Block& parent, int depth, uint16_t* language) {
  if (depth > kMaxBlockDepth) return false;
  uint64_t p = parent.children;
  while (p + 6 <= parent.end) {
    auto child = ReadBlock(file, p, parent.end);
    if (!child) return false;
    if (std::strcmp(child->key, "Translation") == 0) {
      if (child->value_length < 2 || child->value + 2 > child->end) return false;
      *language = *file.U16(child->value);
      return true;
    }
    if (std::strcmp(child->key, "VarFileInfo") == 0 && ReadTranslation(file, *child, depth + 1, language))
      return true;
    p = (child->end + 3) & ~3ull;
  }
  return false;
}

}  // namespace

std::optional<PeVersion> ReadPeVersion(const uint8_t* data, size_t size) {
  Bytes file(data, size);
  if (size < 64 || data[0] != 'M' || data[1] != 'Z') return std::nullopt;
  auto pe = file.U32(0x3C);
  if (!pe || !file.Has(*pe, 24) || std::memcmp(data + *pe, "PE\0\0", 4) != 0) return std::nullopt;
  uint64_t coff = *pe + 4ull;
  uint16_t sections = *file.U16(coff + 2);
  uint16_t optional_size = *file.U16(coff + 16);
  uint64_t optional = coff + 20;
  auto magic = file.U16(optional);
  if (!magic) return std::nullopt;
  uint64_t directories;
  if (*magic == 0x10B)
    directories = optional + 92;
  else if (*magic == 0x20B)
    directories = optional + 108;
  else
    return std::nullopt;
  auto directory_count = file.U32(directories);
  if (!directory_count || *directory_count < 3 || directories + 4 + 24 > optional + optional_size)
    return std::nullopt;
  auto resource_rva = file.U32(directories + 4 + 16), resource_size = file.U32(directories + 4 + 20);
  if (!resource_rva || !resource_size || *resource_rva == 0) return std::nullopt;
  AddressMap map(file, optional + optional_size, sections);
  auto version = FindVersionData(file, map, *resource_rva, *resource_size);
  if (!version) return std::nullopt;

  uint64_t limit = version->first + version->second;
  auto root = ReadBlock(file, version->first, limit);
  if (!root || std::strcmp(root->key, "VS_VERSION_INFO") != 0 || root->value_length < 52 ||
      root->value + 52 > root->end)
    return std::nullopt;
  if (*file.U32(root->value) != kFixedInfoSignature) return std::nullopt;
  PeVersion v;
  v.version_ms = *file.U32(root->value + 8);
  v.version_ls = *file.U32(root->value + 12);
  Block children = *root;
  children.children = (root->value + root->value_length + 3) & ~3ull;
  uint16_t language = 0;
  if (ReadTranslation(file, children, 0, &language)) v.language = language;
  return v;
}

}  // namespace tarnix_pack
