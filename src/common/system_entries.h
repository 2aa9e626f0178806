// Registry values and environment entries of a Package (chunk 6130), and the
// records of what the setup wrote (uninstall data section 4680). Both use one
// record layout, little-endian:
//
//   u8   kind (1 registry value, 2 environment entry, 3 in a record only: the
//        value a registry value replaced; other kinds are passed over, so
//        that later kinds do not break this reader)
//   u16  length of the body that follows
//   body, registry value:   u8 root (registry root table), u8 view (0 the
//        program's own, 1 the 64-bit one, 2 the 32-bit one), u8 flags,
//        u8 depth (in a record: the key components that existed before),
//        u32 type (REG_*), counted key, counted name (empty: the key's
//        default value), counted data
//   body, replaced registry value: the same, with the type and data that
//        were there before; it comes right before the record of the value
//        that replaced it, so that it is undone after that one
//   body, environment entry: u8 scope (0 user, 1 system), u8 operation
//        (0 append to a list, 1 prepend, 2 set), u8 flags (in a record), u8 0,
//        counted name, counted value (in a record: the text added or set),
//        counted previous value (in a record, for "set")
//
// A counted string is a u16 byte count and the bytes. The chunk body and the
// section body are a u32 record count followed by exactly that many records.
// Older setups pass over the chunk: they install as before, without these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

namespace system_entry {
constexpr uint16_t kChunk = 6130;
constexpr uint16_t kSection = 4680;

enum Kind : uint8_t { kRegistryValue = 1, kEnvironment = 2, kReplacedValue = 3 };

// Flags of a registry value.
constexpr uint8_t kKeep = 0x01;                // left in place by the uninstaller
constexpr uint8_t kOnlyIfAbsent = 0x02;        // not written over an existing value
constexpr uint8_t kOnlyWhileUnchanged = 0x04;  // removed only while it holds what was written
constexpr uint8_t kExpand = 0x08;              // path variables in text data
constexpr uint8_t kAssociation = 0x10;         // the shell is told that associations changed
constexpr uint8_t kKeyIsOurs = 0x20;           // the uninstaller removes the key with all below it

enum View : uint8_t { kOwnView = 0, k64BitView = 1, k32BitView = 2 };

enum Scope : uint8_t { kUserScope = 0, kSystemScope = 1 };
enum Operation : uint8_t { kAppend = 0, kPrepend = 1, kSet = 2 };
// Flags of an environment record.
constexpr uint8_t kCreatedVariable = 0x01;  // the variable did not exist before
constexpr uint8_t kHadPrevious = 0x02;      // "set" replaced this previous value

constexpr uint8_t kMaxRoot = 3;
constexpr size_t kRecordHeadSize = 3;
}  // namespace system_entry

struct CountedBytes {
  const uint8_t* data = nullptr;
  uint16_t size = 0;
};

struct SystemEntry {
  uint8_t kind = 0;
  uint8_t flags = 0;
  // A registry value.
  uint8_t root = 0;
  uint8_t view = 0;
  uint8_t depth = 0;
  uint32_t type = 0;
  CountedBytes key;
  CountedBytes name;
  // An environment entry.
  uint8_t scope = 0;
  uint8_t operation = 0;
  CountedBytes variable;
  CountedBytes previous;
  // Both: the value's data, or the text added to or set in the variable.
  CountedBytes data;
};

// Reads the record at *pos and moves past it. A record of an unknown kind
// is read with kind set and nothing else. False when it does not fit.
bool ReadSystemEntry(ByteView body, size_t* pos, SystemEntry* out);

// True when body is a record count followed by exactly that many records
// that fit, and every known record names a root, view, scope and operation
// this program knows, and a key that is not empty.
bool CheckSystemEntries(ByteView body);

// Iterates the records of a checked body in order.
class SystemEntryWalk {
 public:
  explicit SystemEntryWalk(ByteView body);
  bool Next(SystemEntry* out);

 private:
  ByteView body_;
  size_t pos_ = 4;
  uint32_t left_ = 0;
};

// Writes a record into out (capacity bytes); returns its size, or 0 when it
// does not fit or a field is too long.
size_t EncodeSystemEntry(const SystemEntry& entry, uint8_t* out, size_t capacity);
size_t EncodedSystemEntrySize(const SystemEntry& entry);

}  // namespace tarnix
