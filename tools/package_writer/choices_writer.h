// Writes the choices chunk (6140): components, setup types, tasks, the
// Start-menu folder and each FileItem's bindings. The layout is given in
// README.md ("Choices").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "package_writer/package_writer.h"

namespace package_writer {

constexpr uint16_t kChoicesChunkId = 6140;
constexpr uint8_t kNoBinding = 0xFF;

struct ChoiceNodeInput {
  uint8_t parent = kNoBinding;
  uint8_t flags = 0;  // 1 fixed, 2 on by default, 4 exclusive
  uint32_t size = 0;
  std::string name, description;
};

struct SetupTypeInput {
  uint32_t components = 0;
  std::string name, description;
};

struct ItemBindingInput {
  uint8_t component = kNoBinding, menu_task = kNoBinding, desktop_task = kNoBinding, launch_task = kNoBinding;
};

struct EntryBindingInput {
  uint8_t component = kNoBinding, task = kNoBinding;
};

struct ChoicesInput {
  std::vector<ChoiceNodeInput> components;
  std::vector<SetupTypeInput> types;
  std::vector<ChoiceNodeInput> tasks;
  std::string start_menu_folder;
  std::vector<ItemBindingInput> bindings;
  std::vector<EntryBindingInput> entry_bindings;  // per registry value or environment entry (chunk 6130)
};

Bytes BuildChoicesChunk(const ChoicesInput& choices);

}  // namespace package_writer
