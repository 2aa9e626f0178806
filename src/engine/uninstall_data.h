// The uninstall data file: the uninstaller image, then sections with an
// 8-byte head (u16 id, u16 flags, u32 body length). The finishing step adds
// the place section (4664), the files section (4661), the shortcut section
// (4662), the RegistryList and a complete end marker (32639 with flags 0x2).
//
// Place section body: counted string the install folder as the records were
// split against it (with its trailing backslash), counted string the full
// path of the uninstall data file itself. The uninstaller resolves the
// "."-records of the files section after it against that folder, and runs
// only from that path: a copy elsewhere would remove same-named files there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/file_ops.h"

namespace tarnix {

namespace uninstall {
constexpr uint16_t kFilesSection = 4661;
constexpr uint16_t kShortcutSection = 4662;
constexpr uint16_t kPlaceSection = 4664;
constexpr uint16_t kEndMarker = 32639;
constexpr uint16_t kCompleteFlag = 0x2;
constexpr uint32_t kSectionHeadSize = 8;

// What the installation changed outside its files and gives back on
// removal. Body: u32 count, then records, each led by a u8 kind:
//   kGiveBackValue:   u32 root handle, counted key, counted value name
//                     (empty: the default value), u8 levels of the key path
//                     the installation made (removed when left empty)
//   kGiveBackIni:     counted file, counted section, counted key, u8 flags
//                     (kIniSectionMadeFlag, kIniFileMadeFlag)
//   kGiveBackFont:    counted Fonts entry name, counted file it named before
constexpr uint16_t kGiveBackSection = 4670;
constexpr uint8_t kGiveBackValue = 1;
constexpr uint8_t kGiveBackIni = 2;
constexpr uint8_t kGiveBackFont = 3;
constexpr uint8_t kIniSectionMadeFlag = 0x1;

// Shortcuts the installation wrote over that another product or the user
// had made: written back where the removal left none. Body: u32 count, then
// records of a counted full path of the link, u32 length and that many
// bytes, the file as it was. A section of its own, so that uninstallers of
// older builds pass it over.
constexpr uint16_t kShortcutGiveBackSection = 4672;
constexpr uint8_t kIniFileMadeFlag = 0x2;

// The choices the installation made (engine/choice_record.h), for the next
// setup of the product. The uninstaller passes it over.
constexpr uint16_t kChoicesSection = 4690;

// The folders the installation made (the install folder, the levels above
// it, the folders of its files): u32 count, then counted full paths without
// trailing backslash. A folder that none of these sections names was there
// before and is never removed; data without such a section (older builds)
// removes the folders left empty, as before. Uninstallers of older builds
// pass it over.
constexpr uint16_t kMadeFoldersSection = 4665;

// Options byte of a files record.
constexpr uint8_t kSharedCount = 0x01;
constexpr uint8_t kFont = 0x02;
constexpr uint8_t kRegistered = 0x04;
constexpr uint8_t kCompared = 0x08;
// The file existed and was left in place (outcome 501), or the folder of a
// folder item existed: the installation did not write it, so it is never
// deleted or unregistered; a count raised for it is lowered again.
constexpr uint8_t kKept = 0x10;
// Set by the uninstaller in the copy of its data that stays after an
// incomplete removal: the record was dealt with, a later run passes it over.
constexpr uint8_t kHandled = 0x80;
}  // namespace uninstall

// u16 length, then the bytes. Returns the result of the last write.
int WriteCountedString(FileHandle file, const char* text);
int WriteSectionHead(FileHandle file, uint16_t id, uint16_t flags, uint32_t length);
// The place section (head and body). Returns the result of the last write.
int WritePlaceSection(FileHandle file, const char* install_folder, const char* uninstaller_path);
// True when the file's last 8 bytes begin with the end marker id and a flags
// word with the complete bit.
bool IsCompleteUninstallFile(const char* path);

// The folder and name of a files record for target, relative to the install
// folder (with its trailing backslash) when the target lies inside it.
void SplitRecordPath(const char* target, const char* install_folder, char* folder,
                     size_t folder_capacity, const char** name);

}  // namespace tarnix
