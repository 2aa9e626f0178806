// Reading the uninstaller's own file: where its program image ends (from its
// PE headers), the sections after it, and their records. Everything is
// checked against the bytes that are really there before it is used, and the
// data is refused as a whole when any part does not fit: the removal starts
// only from data that was read completely.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"
#include "common/mem_slot.h"
#include "engine/uninstall_data.h"
#include "uninstall/uninstall_layout.h"

namespace tarnix {

// Text inside the file, not terminated.
struct TextSpan {
  const char* data = nullptr;
  uint16_t size = 0;
};

struct FileRecord {
  TextSpan folder;
  TextSpan name;
  uint8_t options = 0;
};

struct ShortcutRecord {
  uint8_t depth = 0;
  TextSpan folder;
  TextSpan name;
};

struct RegistryKeyRecord {
  uint32_t root = 0;
  TextSpan path;
};

// Where an installation put its files and its uninstaller (section 4664).
struct PlaceRecord {
  TextSpan install_folder;  // with its trailing backslash
  TextSpan uninstaller;
};

struct SectionRef {
  uint16_t id = 0;
  size_t body = 0;  // file offset of the body
  uint32_t size = 0;
  int place = -1;  // files sections: the index of the place section before it
};

// Every installation that extends the data adds up to seven sections.
constexpr int kMaxSections = 1024;

struct UninstallData {
  ByteView file;
  size_t image_end = 0;
  uint16_t layout = 0;
  uint16_t options = 0;
  TextSpan own_path;  // the uninstaller below the install folder
  TextSpan texts[uninstall::kTextCount];
  SectionRef sections[kMaxSections];
  int section_count = 0;  // the sections after 4660, without the end marker
  int place_count = 0;    // of them place sections
};

enum class ReadStatus {
  kOk = 0,
  kNoImage,      // no PE layout to find the sections after
  kIncomplete,   // the data stops before a complete end marker
  kDamaged,      // a section or record does not fit its layout
  kNewerLayout,  // section 4660 is of a layout this program does not know
};

// The first byte after the program image: the end of its last section's raw
// data. False when the headers do not describe an image inside the file.
bool FindImageEnd(ByteView file, size_t* end);

ReadStatus ReadUninstallData(ByteView file, UninstallData* out);

// True when other holds the same bytes as data's file apart from the options
// bytes of its files records, where an uninstaller marks what it has done.
bool SameDataApartFromMarks(ByteView other, const UninstallData& data);

// The place of a section that ReadUninstallData accepted with that id.
PlaceRecord ReadPlace(const UninstallData& data, const SectionRef& section);

// The records of one section, by index. Built over a section that
// ReadUninstallData accepted; Build fails only when memory runs out.
class RecordIndex {
 public:
  [[nodiscard]] bool Build(const UninstallData& data, const SectionRef& section);
  uint32_t count() const { return count_; }
  FileRecord File(uint32_t i) const;
  ShortcutRecord Shortcut(uint32_t i) const;
  RegistryKeyRecord Key(uint32_t i) const;

 private:
  ByteView body_;
  MemSlot offsets_;  // u32 offset of each record in the body
  uint32_t count_ = 0;
};

}  // namespace tarnix
