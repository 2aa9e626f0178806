// What an installation changed on the machine, in the order it changed it:
// the record a failed or cancelled run is undone from (last change first),
// and the source of what the uninstall data must give back. Kept in memory
// only; each record holds a kind, a number and up to three texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/mem_slot.h"

namespace tarnix {

enum class Change : uint8_t {
  kFileNew = 1,       // a: the file; no file was there before
  kFileReplaced,      // a: the file, b: the old file's backup beside it
  kFolderMade,        // a: the folder
  kRestartScheduled,  // a: the destination (empty: a deletion), b: the source
  kSharedCount,       // a: the file; number: the count before (0: no value)
  kFontAdded,         // a: the font file, b: its Fonts entry name (may be empty),
                      // c: what the entry named before; number 1 when it had a value
  kRegistered,        // a: the component
  kRegistryValue,     // a: key, b: value name; number: root index | levels made << 8
  kIniEntry,          // a: INI file, b: section, c: key; number: kIni* flags
  kValueWritten,      // a: key, b: value name, c: u32 n, then n bytes: u32 type and
                      // the data before (n = 0: no value was there); number:
                      // root index | view << 4 | key components to keep << 8
};

// kIniEntry's number.
constexpr uint32_t kIniSectionMade = 0x1;
constexpr uint32_t kIniFileMade = 0x2;

struct ChangeRecord {
  Change kind = Change::kFileNew;
  uint32_t number = 0;
  const char* a = "";
  const char* b = "";
  const char* c = "";
};

class ChangeJournal {
 public:
  // False when memory ran out or a text is too long: the journal is then
  // incomplete, and so would be a rollback (complete() says so). With
  // c_size, c is that many bytes, which may hold zeros (a null c is refused).
  bool Add(Change kind, const char* a, const char* b = "", const char* c = "", uint32_t number = 0,
           size_t c_size = kText);
  static constexpr size_t kText = ~size_t{0};
  uint32_t count() const { return count_; }
  bool complete() const { return complete_; }
  // Records by index, 0 the oldest; index < count().
  ChangeRecord At(uint32_t index) const;
  void Clear();

 private:
  bool Reserve(size_t more);
  MemSlot bytes_;
  MemSlot offsets_;  // u32 start of each record
  size_t used_ = 0;
  uint32_t count_ = 0;
  bool complete_ = true;
};

}  // namespace tarnix
