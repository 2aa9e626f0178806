// Section 4670 of the uninstall data: registry values, INI entries and font
// entries that the installation wrote outside its files, with what to give
// back (see engine/uninstall_data.h for the layout). Read and checked as a
// whole before anything is removed, like every other section.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uninstall/uninstall_reader.h"

namespace tarnix {

struct GiveBackRecord {
  uint8_t kind = 0;
  uint32_t root = 0;  // kGiveBackValue: a predefined root handle
  TextSpan a, b, c;   // value: key, name; INI: file, section, key; font: entry, file before
  uint8_t flags = 0;  // value: levels made; INI: kIni*MadeFlag
};

// Reads the record at *pos and moves past it; false when it does not fit.
bool ReadGiveBackRecord(ByteView body, size_t* pos, GiveBackRecord* out);

// True when every record fits, the count matches, and every record names
// only what it may: a predefined root and a key of plain components, an INI
// file by an absolute path without "..", a Fonts entry and file name of plain
// names.
bool CheckGiveBackSection(ByteView body);

// A record of section 4672: a shortcut the installation wrote over, and the
// file it was.
struct LinkGiveBack {
  ShortcutRecord link;  // depth 0: its folders were there before
  ByteView bytes;
};

// Reads the record at *pos and moves past it; false when it does not fit.
// Where it may lie is the caller's to check, as for a shortcut record.
bool ReadLinkGiveBack(ByteView body, size_t* pos, LinkGiveBack* out);

}  // namespace tarnix
