// The registry values and environment entries a setup writes (chunk 6130),
// written from the record layout byte by byte, and the RegistryList section
// of keys the uninstaller removes whole (4663).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "package_writer/package_writer.h"

namespace package_writer {

constexpr uint16_t kSystemEntriesChunk = 6130;

namespace reg_type {
constexpr uint32_t kNone = 0, kText = 1, kExpandable = 2, kBinary = 3, kDword = 4, kMultiText = 7, kQword = 11;
}

namespace entry_flag {
constexpr uint8_t kKeep = 0x01, kOnlyIfAbsent = 0x02, kOnlyWhileUnchanged = 0x04, kExpand = 0x08,
                  kAssociation = 0x10, kKeyIsOurs = 0x20;
}

struct SystemEntryInput {
  enum Kind : uint8_t { kRegistryValue = 1, kEnvironment = 2 } kind = kRegistryValue;
  uint8_t flags = 0;
  // A registry value: root index 0 HKCR, 1 HKCU, 2 HKLM; view 0 own, 1 64-bit, 2 32-bit.
  uint8_t root = 0, view = 0;
  uint32_t type = reg_type::kText;
  std::string key, name;
  // An environment entry: scope 0 user, 1 system; operation 0 append, 1 prepend, 2 set.
  uint8_t scope = 0, operation = 0;
  std::string variable;
  // Data: the text(s) for text kinds and environment entries, the number for
  // dword and qword, the bytes for binary.
  std::vector<std::string> texts;
  uint64_t number = 0;
  Bytes binary;
};

// The value's data as the Package holds it: texts without their zeros
// (pieces of a multi-text separated by one), numbers little-endian.
Bytes EntryData(const SystemEntryInput& entry);
Bytes BuildSystemEntries(const std::vector<SystemEntryInput>& entries);

struct OwnedKey {
  uint8_t root = 0;  // root index
  std::string key;
};
// A whole RegistryList section 4663 with its head.
Bytes BuildRegistryKeysSection(const std::vector<OwnedKey>& keys);

}  // namespace package_writer
