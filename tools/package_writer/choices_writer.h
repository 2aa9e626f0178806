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

struct ChoiceNodeSpec {
  uint8_t parent = kNoBinding;
  uint8_t flags = 0;  // 1 fixed, 2 on by default, 4 exclusive
  uint32_t size = 0;
  std::string name, description;
};

struct SetupTypeSpec {
  uint32_t components = 0;
  std::string name, description;
};

struct ItemBindingSpec {
  uint8_t component = kNoBinding, menu_task = kNoBinding, desktop_task = kNoBinding, launch_task = kNoBinding;
};

struct EntryBindingSpec {
  uint8_t component = kNoBinding, task = kNoBinding;
};

struct ChoicesSpec {
  std::vector<ChoiceNodeSpec> components;
  std::vector<SetupTypeSpec> types;
  std::vector<ChoiceNodeSpec> tasks;
  std::string start_menu_folder;
  std::vector<ItemBindingSpec> bindings;
  std::vector<EntryBindingSpec> entry_bindings;  // per registry value or environment entry (chunk 6130)
};

Bytes BuildChoicesChunk(const ChoicesSpec& choices);

}  // namespace package_writer
