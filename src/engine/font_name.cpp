/*
 * Reads a font's full name from the name table of a TrueType-style file. One pass over the table
 * directory finds that table, a second walks its records; a failure before any name is read leaves
 * the caller's buffer empty.
 */
#include "engine/font_name.h"

#include <cstdint>
#include <cstring>

#include "common/file_ops.h"

namespace tarnix {

namespace {

constexpr int kMaxTableRecords = 40;
constexpr uint16_t kPlatformMacintosh = 1;
constexpr uint16_t kFullFontName = 4;

// Font files store numbers high byte first: bytes 01 02 give 258.
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

}  // namespace

// The buffer must hold kFontNameCapacity bytes; longer names are cut to fit.
void ReadFontName(const char* path, char* buffer) {
  buffer[0] = '\0';
  UniqueFile file(OpenExistingFile(path, OpenMode::kRead));
  if (!file.valid()) return;
  FileHandle f = file.get();
  uint8_t offset_table[12];
  if (ReadExact(f, offset_table, sizeof offset_table) != 0) return;
  int tables = Be16(offset_table + 4);
  uint32_t name_offset = 0;
  bool found = false;
  for (int i = 0; i < tables && i < kMaxTableRecords; ++i) {
    uint8_t record[16];
    if (ReadExact(f, record, sizeof record) != 0) return;
    if (std::memcmp(record, "name", 4) == 0) {
      name_offset = Be32(record + 8);
      found = true;
      break;
    }
  }
  if (!found || SeekFromStart(f, name_offset) < 0) return;
  uint8_t header[6];
  if (ReadExact(f, header, sizeof header) != 0) return;
  int records = Be16(header + 2);
  uint32_t storage = Be16(header + 4);
  for (int i = 0; i < records; ++i) {
    uint8_t r[12];
    if (ReadExact(f, r, sizeof r) != 0) return;
    // The loop runs on after a match, so a later matching record overwrites an earlier one.
    if (Be16(r) != kPlatformMacintosh || Be16(r + 6) != kFullFontName) continue;
    // Reading the string moves the file position, so the next record's place is kept for the seek
    // back.
    int64_t after = GetFilePos(f);
    size_t length = Be16(r + 8);
    if (length > kFontNameCapacity - 1) length = kFontNameCapacity - 1;
    // Offsets add up: table at 1000, storage 78, string 20 reads at 1098.
    if (SeekFromStart(f, int64_t{name_offset} + storage + Be16(r + 10)) < 0 ||
        ReadExact(f, buffer, length) != 0) {
      buffer[0] = '\0';
      return;
    }
    buffer[length] = '\0';
    if (after < 0 || SeekFromStart(f, after) < 0) return;
  }
}

}  // namespace tarnix
