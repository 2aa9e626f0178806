// The choices an installation made, kept in its uninstall data (section
// 4690) so that the next setup of the product, an upgrade or a repair,
// starts from them instead of from the Package's defaults. Little-endian:
//
//   u16           layout (1; a later layout only adds fields after these)
//   u16           flags (kRecordNoGroup)
//   counted text  every component by name, the cleared ones led by '!':
//                 "main,!help,!help\samples,plugin"
//   counted text  the setup type the components matched; empty for none
//   counted text  every task, as the components
//   counted text  the Start-menu folder below Programs; empty when the
//                 setup had none
//
// Counted: a u16 byte count and the bytes, without a terminator.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"
#include "common/choice_state.h"
#include "common/mem_slot.h"

namespace tarnix {

constexpr uint16_t kChoiceRecordLayout = 1;
// The user chose to make no shortcuts in the Start menu.
constexpr uint16_t kRecordNoGroup = 0x1;

// Text inside the record, not terminated.
struct RecordText {
  const char* data = nullptr;
  size_t size = 0;
};

struct ChoiceRecord {
  uint16_t flags = 0;
  RecordText components;
  RecordText type;
  RecordText tasks;
  RecordText group;
};

// The record of the choices as they stand. False for a Package without
// choices, or when memory runs out or a list outgrows a counted text.
bool BuildChoiceRecord(const ChoiceState& choices, MemSlot* out);

// False for a body that holds no whole record (cut short, layout 0); the
// texts then point into body.
bool ReadChoiceRecord(ByteView body, ChoiceRecord* out);

// Makes the record the starting point of the choices: a component or task
// it names keeps the state it had, one it does not name (new in this
// version) takes its default, or for a component the setup type of the
// record when this version has it; names this version lacks are passed
// over. The Start-menu folder and "no shortcuts" carry over when this
// version has a Start-menu folder. False when the Package offers no choices.
bool ApplyChoiceRecord(ChoiceState& choices, const ChoiceRecord& record);

}  // namespace tarnix
