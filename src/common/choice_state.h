// What the user may choose besides the folder: the components, the setup
// types, the tasks and the Start-menu folder, as the Package offers them and
// as the run has chosen them. Components and tasks are both trees of up to
// 32 nodes; a selection is a bit mask over a tree's nodes.
#pragma once

#include <cstdint>

#include "common/mem_slot.h"
#include "common/text.h"

namespace tarnix {

constexpr int kMaxChoiceNodes = 32;
constexpr int kMaxSetupTypes = 16;
constexpr uint8_t kNoChoice = 0xFF;  // a node index that names none
constexpr size_t kChoiceListCapacity = 512;
constexpr size_t kChoiceNameCapacity = 64;

namespace choice_flag {
constexpr uint8_t kFixed = 0x1;      // always chosen; cannot be cleared
constexpr uint8_t kOnByDefault = 0x2;
constexpr uint8_t kExclusive = 0x4;  // at most one of its exclusive siblings is chosen
}  // namespace choice_flag

struct ChoiceNode {
  uint8_t parent = 0;  // a lower index, or kNoChoice for a top node
  uint8_t flags = 0;
  uint32_t size = 0;                 // bytes, as the page shows it
  const char* name = nullptr;        // the full name, "help\samples"
  const char* description = nullptr;
};

struct ChoiceTree {
  ChoiceNode nodes[kMaxChoiceNodes];
  int count = 0;
};

struct SetupType {
  uint32_t components = 0;
  const char* name = nullptr;
  const char* description = nullptr;
};

// The Package's offer, pointing into the loaded chunk.
struct ChoiceCatalog {
  bool present = false;
  ChoiceTree components;
  ChoiceTree tasks;
  SetupType types[kMaxSetupTypes];
  int type_count = 0;
  const char* start_menu_folder = nullptr;  // none or empty: no Start-menu folder of its own
  const uint8_t* bindings = nullptr;   // 4 bytes per FileItem, in list order
  uint32_t binding_count = 0;
  const uint8_t* entry_bindings = nullptr;  // 2 bytes per system entry (chunk 6130)
  uint32_t entry_binding_count = 0;
};

inline bool HasStartMenuFolder(const ChoiceCatalog& k) {
  return k.start_menu_folder != nullptr && k.start_menu_folder[0] != '\0';
}

// The choice switches of the command line, checked once the Package is read.
struct ChoiceSwitches {
  bool components_given = false;
  bool type_given = false;
  bool tasks_given = false;
  bool group_given = false;
  bool no_group = false;
  char components[kChoiceListCapacity] = {};
  char type[kChoiceNameCapacity] = {};
  char tasks[kChoiceListCapacity] = {};
  char group[kPathCapacity] = {};
};

struct ChoiceState {
  MemSlot chunk;
  ChoiceCatalog catalog;
  ChoiceSwitches switches;
  uint32_t components = 0;  // chosen components
  uint32_t tasks = 0;       // chosen tasks
  char group[kPathCapacity] = {};  // the Start-menu folder below Programs
  bool no_group = false;           // no shortcuts in the Start-menu folder
};

}  // namespace tarnix
