// The choices chunk (6140): the components, setup types, tasks, the
// Start-menu folder and what each FileItem is bound to. A Package without it
// offers no choices and installs every item, as before.
//
//   u16 layout (1), u16 flags (0)
//   u8 component count, per component: u8 parent, u8 flags, u32 size, name, description
//   u8 type count, per type: u32 component mask, name, description
//   u8 task count, per task: as a component
//   Start-menu folder (text; empty: none)
//   u32 binding count, per FileItem in list order: u8 component, u8 Start-menu
//     shortcut task, u8 desktop shortcut task, u8 launch task (0xFF: none)
//   u32 entry binding count, per registry value or environment entry of
//     chunk 6130 in its order: u8 component, u8 task
// Texts are zero-terminated. A parent comes before its children.
#pragma once

#include "common/byte_reader.h"
#include "common/choice_state.h"

namespace tarnix {

constexpr uint16_t kChunkChoices = 6140;
constexpr uint16_t kChoicesLayout = 1;
constexpr uint32_t kBindingSize = 4;
constexpr uint32_t kEntryBindingSize = 2;

namespace binding {
constexpr int kComponent = 0;
constexpr int kMenuTask = 1;
constexpr int kDesktopTask = 2;
constexpr int kLaunchTask = 3;
}  // namespace binding

// Reads the chunk into catalog, whose texts then point into chunk. False
// (catalog left without choices) for a layout that does not hold together.
bool ReadChoicesChunk(ByteView chunk, ChoiceCatalog* catalog);

// Leaves catalog without choices. One function for all who clear one: the
// catalog's member defaults are a hundred bytes of code each time.
void ClearChoicesCatalog(ChoiceCatalog* catalog);

}  // namespace tarnix
