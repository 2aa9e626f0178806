#include "uninstall/uninstall_reader.h"

#include <cstring>

#include "engine/uninstall_data.h"
#include "common/system_entries.h"

namespace tarnix {

namespace {

constexpr uint32_t kDosHeaderSize = 64;
constexpr uint32_t kPeOffsetField = 0x3C;
constexpr uint32_t kSectionRecordSize = 40;
constexpr uint16_t kMaxImageSections = 96;

bool ReadCounted(ByteView b, size_t* pos, TextSpan* out) {
  uint16_t n;
  if (!b.U16(*pos, &n) || !b.Has(*pos + 2, n)) return false;
  out->data = reinterpret_cast<const char*>(b.data + *pos + 2);
  out->size = n;
  *pos += 2 + size_t{n};
  return true;
}

// Reads the record at *pos of a section of the given id and moves past it.
bool ReadFileRecord(ByteView b, size_t* pos, FileRecord* r) {
  return ReadCounted(b, pos, &r->folder) && ReadCounted(b, pos, &r->name) && b.U8((*pos)++, &r->options);
}

bool ReadShortcutRecord(ByteView b, size_t* pos, ShortcutRecord* r) {
  return b.U8((*pos)++, &r->depth) && ReadCounted(b, pos, &r->folder) && ReadCounted(b, pos, &r->name);
}

bool ReadKeyRecord(ByteView b, size_t* pos, RegistryKeyRecord* r) {
  if (!b.U32(*pos, &r->root)) return false;
  *pos += 4;
  return ReadCounted(b, pos, &r->path);
}

bool SkipRecord(uint16_t id, ByteView b, size_t* pos) {
  FileRecord f;
  ShortcutRecord s;
  RegistryKeyRecord k;
  switch (id) {
    case uninstall::kFilesSection:
      return ReadFileRecord(b, pos, &f);
    case uninstall::kShortcutSection:
      return ReadShortcutRecord(b, pos, &s);
    case uninstall::kRegistryKeysSection:
      return ReadKeyRecord(b, pos, &k);
  }
  return false;
}

bool HasRecords(uint16_t id) {
  return id == uninstall::kFilesSection || id == uninstall::kShortcutSection ||
         id == uninstall::kRegistryKeysSection;
}

ByteView BodyOf(const UninstallData& data, const SectionRef& s) {
  return ByteView{data.file.data + s.body, s.size};
}

// A record section: its count, then exactly that many records.
bool CheckRecords(uint16_t id, ByteView body) {
  uint32_t count;
  if (!body.U32(0, &count)) return false;
  size_t pos = 4;
  for (uint32_t i = 0; i < count; ++i)
    if (!SkipRecord(id, body, &pos)) return false;
  return pos == body.size;
}

// Two counted strings that fill the body.
bool CheckPlace(ByteView body) {
  size_t pos = 0;
  TextSpan folder, uninstaller;
  return ReadCounted(body, &pos, &folder) && ReadCounted(body, &pos, &uninstaller) && pos == body.size;
}

ReadStatus ReadOwnSection(ByteView body, UninstallData* out) {
  uint16_t layout, options, text_count;
  if (!body.U16(0, &layout) || !body.U16(2, &options)) return ReadStatus::kDamaged;
  if (layout > uninstall::kLayout) return ReadStatus::kNewerLayout;
  if (layout == 0) return ReadStatus::kDamaged;
  size_t pos = 4;
  if (!ReadCounted(body, &pos, &out->own_path) || !body.U16(pos, &text_count)) return ReadStatus::kDamaged;
  pos += 2;
  for (uint16_t i = 0; i < text_count; ++i) {
    TextSpan t;
    if (!ReadCounted(body, &pos, &t)) return ReadStatus::kDamaged;
    if (i < uninstall::kTextCount) out->texts[i] = t;
  }
  if (pos != body.size) return ReadStatus::kDamaged;
  out->layout = layout;
  out->options = options;
  return ReadStatus::kOk;
}

}  // namespace

bool FindImageEnd(ByteView file, size_t* end) {
  uint32_t pe = 0, headers_size = 0;
  uint16_t sections = 0, optional_size = 0;
  if (file.size < kDosHeaderSize || file.data[0] != 'M' || file.data[1] != 'Z') return false;
  if (!file.U32(kPeOffsetField, &pe) || !file.Has(pe, 24)) return false;
  if (file.data[pe] != 'P' || file.data[pe + 1] != 'E' || file.data[pe + 2] != 0 || file.data[pe + 3] != 0)
    return false;
  if (!file.U16(pe + 6, &sections) || !file.U16(pe + 20, &optional_size)) return false;
  if (sections == 0 || sections > kMaxImageSections) return false;
  // SizeOfHeaders sits at offset 60 of both optional header forms.
  if (optional_size < 64 || !file.U32(pe + 24 + 60, &headers_size)) return false;
  uint64_t last = headers_size;
  size_t table = size_t{pe} + 24 + optional_size;
  for (uint16_t i = 0; i < sections; ++i) {
    size_t at = table + size_t{i} * kSectionRecordSize;
    uint32_t raw_size, raw_pointer;
    if (!file.U32(at + 16, &raw_size) || !file.U32(at + 20, &raw_pointer)) return false;
    if (raw_size == 0) continue;
    uint64_t section_end = uint64_t{raw_pointer} + raw_size;
    if (section_end > last) last = section_end;
  }
  if (last > file.size) return false;
  *end = static_cast<size_t>(last);
  return true;
}

ReadStatus ReadUninstallData(ByteView file, UninstallData* out) {
  *out = UninstallData{};
  out->file = file;
  if (!FindImageEnd(file, &out->image_end)) return ReadStatus::kNoImage;
  bool own_section_seen = false;
  int last_place = -1;
  for (size_t pos = out->image_end;;) {
    uint16_t id, flags;
    uint32_t length;
    if (!file.U16(pos, &id) || !file.U16(pos + 2, &flags) || !file.U32(pos + 4, &length))
      return ReadStatus::kIncomplete;
    size_t body = pos + uninstall::kSectionHeadSize;
    if (!file.Has(body, length)) return ReadStatus::kIncomplete;
    ByteView view{file.data + body, length};
    if (id == uninstall::kEndMarker) {
      // Only the last eight bytes may be an end marker; one with flags 0
      // is the uninstaller item's own, left by an installation that failed.
      if (body + length != file.size) return ReadStatus::kDamaged;
      if ((flags & uninstall::kCompleteFlag) == 0) return ReadStatus::kIncomplete;
      return own_section_seen ? ReadStatus::kOk : ReadStatus::kDamaged;
    }
    if (!own_section_seen) {
      if (id != uninstall::kOwnSection) return ReadStatus::kDamaged;
      ReadStatus s = ReadOwnSection(view, out);
      if (s != ReadStatus::kOk) return s;
      own_section_seen = true;
    } else {
      if (HasRecords(id) && !CheckRecords(id, view)) return ReadStatus::kDamaged;
      if (id == system_entry::kSection && !CheckSystemEntries(view)) return ReadStatus::kDamaged;
      if (out->section_count == kMaxSections) return ReadStatus::kDamaged;
      SectionRef ref{id, body, length, -1};
      if (id == uninstall::kPlaceSection) {
        if (!CheckPlace(view)) return ReadStatus::kDamaged;
        last_place = out->section_count;
        ++out->place_count;
      } else if (id == uninstall::kFilesSection) {
        // Files without their place cannot be told from a copy's.
        if (last_place < 0 && out->layout >= uninstall::kFirstPlacedLayout) return ReadStatus::kDamaged;
        ref.place = last_place;
      }
      out->sections[out->section_count++] = ref;
    }
    pos = body + length;
  }
}

bool SameDataApartFromMarks(ByteView other, const UninstallData& data) {
  if (other.size != data.file.size) return false;
  size_t from = 0;
  for (int s = 0; s < data.section_count; ++s) {
    const SectionRef& section = data.sections[s];
    if (section.id != uninstall::kFilesSection) continue;
    ByteView body = BodyOf(data, section);
    uint32_t count = 0;
    if (!body.U32(0, &count)) return false;
    FileRecord r;
    for (size_t pos = 4; count-- > 0 && ReadFileRecord(body, &pos, &r);) {
      size_t options = section.body + pos - 1;
      if (std::memcmp(other.data + from, data.file.data + from, options - from) != 0) return false;
      from = options + 1;
    }
  }
  return std::memcmp(other.data + from, data.file.data + from, data.file.size - from) == 0;
}

PlaceRecord ReadPlace(const UninstallData& data, const SectionRef& section) {
  PlaceRecord r;
  size_t pos = 0;
  ByteView body = BodyOf(data, section);
  if (section.id != uninstall::kPlaceSection || !ReadCounted(body, &pos, &r.install_folder) ||
      !ReadCounted(body, &pos, &r.uninstaller))
    r = PlaceRecord{};
  return r;
}

bool RecordIndex::Build(const UninstallData& data, const SectionRef& section) {
  body_ = BodyOf(data, section);
  count_ = 0;
  uint32_t count;
  if (!HasRecords(section.id) || !body_.U32(0, &count)) return true;
  // Every record takes at least five bytes, so an accepted section cannot
  // claim more records than that allows.
  if (count > body_.size / 5 || !offsets_.Alloc(size_t{count} * 4 + 4)) return false;
  size_t pos = 4;
  for (uint32_t i = 0; i < count; ++i) {
    PutU32(offsets_.data() + size_t{i} * 4, static_cast<uint32_t>(pos));
    if (!SkipRecord(section.id, body_, &pos)) return false;
  }
  count_ = count;
  return true;
}

FileRecord RecordIndex::File(uint32_t i) const {
  FileRecord r;
  if (i >= count_) return r;
  size_t pos = GetU32(offsets_.data() + size_t{i} * 4);
  if (!ReadFileRecord(body_, &pos, &r)) r = FileRecord{};
  return r;
}

ShortcutRecord RecordIndex::Shortcut(uint32_t i) const {
  ShortcutRecord r;
  if (i >= count_) return r;
  size_t pos = GetU32(offsets_.data() + size_t{i} * 4);
  if (!ReadShortcutRecord(body_, &pos, &r)) r = ShortcutRecord{};
  return r;
}

RegistryKeyRecord RecordIndex::Key(uint32_t i) const {
  RegistryKeyRecord r;
  if (i >= count_) return r;
  size_t pos = GetU32(offsets_.data() + size_t{i} * 4);
  if (!ReadKeyRecord(body_, &pos, &r)) r = RegistryKeyRecord{};
  return r;
}

}  // namespace tarnix
