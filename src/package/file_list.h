// FileList and FileItem records: the list that drives the installation.
//
// FileItem: u32 record size, u16 status, u16 icon index, u32 flags,
// u32 destination type, u32 checksum, u32 size, u32 data offset,
// u32 packed size, [20-byte version block], [24-byte file times], strings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"
#include "common/setup_state.h"

namespace tarnix {

namespace item {
constexpr uint32_t kRecordSize = 0;
constexpr uint32_t kStatus = 4;
constexpr uint32_t kIconIndex = 6;
constexpr uint32_t kFlags = 8;
constexpr uint32_t kDestination = 12;
constexpr uint32_t kChecksum = 16;
constexpr uint32_t kSize = 20;
constexpr uint32_t kDataOffset = 24;
constexpr uint32_t kPackedSize = 28;
constexpr uint32_t kHeadSize = 32;
constexpr uint32_t kVersionBlockSize = 20;
constexpr uint32_t kFileTimesSize = 24;

// Stored status bits.
constexpr uint16_t kUninstallerItem = 0x0002;
constexpr uint16_t kMakeReadOnly = 0x0004;

// Outcomes.
constexpr uint16_t kOutcomeNone = 0;
constexpr uint16_t kOutcomeReplaced = 23;
constexpr uint16_t kOutcomeNew = 25;
constexpr uint16_t kOutcomeNotPlaced = 27;
constexpr uint16_t kOutcomeAtRestart = 500;
constexpr uint16_t kOutcomeNotNeeded = 501;

// Flags.
constexpr uint32_t kCompareExisting = 0x1;
constexpr uint32_t kCompareVersion = 0x2;
constexpr uint32_t kCompareLanguage = 0x4;
constexpr uint32_t kHasFileTimes = 0x8;
constexpr uint32_t kOnlyIfAbsent = 0x40;
constexpr uint32_t kFontExists = 0x80;
constexpr uint32_t kOnSourceMedium = 0x100;
constexpr uint32_t kFolderItem = 0x200;
constexpr uint32_t kSharedFile = 0x400;
constexpr uint32_t kScreenSaver = 0x800;
constexpr uint32_t kRegister = 0x1000;
constexpr uint32_t kPlatformMask = 0x7E000;
constexpr uint32_t kNtPlatforms = 0x70000;  // NT 4.0, 2000, XP and later
constexpr uint32_t kRunKindMask = 0x7000000;
constexpr int kRunKindShift = 24;
constexpr uint32_t kDocument = 0x8000000;
constexpr uint32_t kWait = 0x10000000;
constexpr uint32_t kAfterRestartOnly = 0x80000000;

// Strings.
constexpr int kName = 0;
constexpr int kMenuFolders = 1;
constexpr int kMenuLinkName = 2;
constexpr int kMenuArguments = 3;
constexpr int kMenuIcon = 4;
constexpr int kDesktopLinkName = 5;
constexpr int kDesktopArguments = 6;
constexpr int kDesktopIcon = 7;
constexpr int kProgramArguments = 8;
constexpr int kCustomFolder = 9;
}  // namespace item

enum DestinationType : uint32_t {
  kDestInstallFolder = 0,
  kDestWindows = 1,
  kDestShared = 2,
  kDestFonts = 3,
  kDestDesktop = 5,
  kDestCustom = 8,
  kDestMyDocuments = 9,
  kDestAppData = 10,
};

// One record inside a loaded FileList. The list was checked when it was
// loaded, so the head and the optional blocks of its counted records lie
// inside them; every field read is bounded by the record all the same.
class FileItem {
 public:
  FileItem() = default;
  // A record at base with available bytes up to the end of the list.
  FileItem(uint8_t* base, size_t available)
      : base_(base), size_(RecordSizeWithin(base, available)), available_(available) {}
  bool valid() const { return base_ != nullptr; }
  ByteView view() const { return ByteView{base_, size_}; }
  uint8_t* base() const { return base_; }
  uint32_t record_size() const { return size_; }
  size_t available() const { return available_; }

  uint16_t status() const { return view().U16Or0(item::kStatus); }
  void set_status(uint16_t v) {
    if (view().Has(item::kStatus, 2)) PutU16(base_ + item::kStatus, v);
  }
  uint16_t icon_index() const { return view().U16Or0(item::kIconIndex); }
  uint32_t flags() const { return view().U32Or0(item::kFlags); }
  void set_flags(uint32_t v) {
    if (view().Has(item::kFlags, 4)) PutU32(base_ + item::kFlags, v);
  }
  uint32_t destination() const { return view().U32Or0(item::kDestination); }
  uint32_t checksum() const { return view().U32Or0(item::kChecksum); }
  uint32_t size() const { return view().U32Or0(item::kSize); }
  uint32_t data_offset() const { return view().U32Or0(item::kDataOffset); }
  uint32_t packed_size() const { return view().U32Or0(item::kPackedSize); }
  int run_kind() const { return static_cast<int>((flags() & item::kRunKindMask) >> item::kRunKindShift); }

  bool has_version_block() const { return (flags() & (item::kCompareVersion | item::kCompareLanguage)) != 0; }
  bool has_file_times() const { return (flags() & item::kHasFileTimes) != 0; }
  uint32_t version_ms() const { return view().U32Or0(item::kHeadSize); }
  uint32_t version_ls() const { return view().U32Or0(item::kHeadSize + 4); }
  uint32_t language_id() const { return view().U32Or0(item::kHeadSize + 16); }
  // File time t (0 creation, 1 last access, 2 last write) as low, high words.
  uint64_t file_time(int t) const;
  uint32_t strings_offset() const {
    return item::kHeadSize + (has_version_block() ? item::kVersionBlockSize : 0) +
           (has_file_times() ? item::kFileTimesSize : 0);
  }

 private:
  static uint32_t RecordSizeWithin(const uint8_t* base, size_t available) {
    if (base == nullptr || available < 4) return 0;
    uint32_t size = GetU32(base);
    return size > available ? static_cast<uint32_t>(available) : size;
  }
  uint8_t* base_ = nullptr;
  uint32_t size_ = 0;
  size_t available_ = 0;
};

// Checks a FileList chunk: every record inside the chunk, with a size that
// covers its head and optional blocks. False means a broken layout.
bool CheckFileList(ByteView list);

// The string of a record that names a place outside its folder, or a name
// the uninstaller would refuse (see common/path_names.h): its index, or -1
// when every name is plain. Read: the name (string 0, its subfolders too;
// a folder item may end with a backslash), the Start-menu folders (1: each
// empty, named, "#Group#", or plain names below Programs or "#Group#"), the
// shortcut names (2, 5), and for destination 8 its folder (9: a drive or a
// path variable, then plain names).
int RefusedItemString(const FileItem& item);
// The index of the first record of a checked FileList with a refused
// string, or -1; the record and the string's index in *record and *string.
// A file after the uninstaller item that goes to its place is refused by
// its name (string 0).
long FirstRefusedItem(ByteView list, FileItem* record, int* string);

// The first record of the current FileList; invalid when there is none.
FileItem FirstFileItem(SetupState& state);
// The record after item; invalid past the end of the list.
FileItem NextFileItem(const FileItem& item);
// String index of the record; the empty text when the record has no such string.
const char* FileItemString(const FileItem& item, int index);

}  // namespace tarnix
