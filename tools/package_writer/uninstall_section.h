// The uninstaller item's data: section 4660 (the uninstaller's texts and
// options, layout in src/uninstall/uninstall_layout.h) and the end marker
// with flags 0 that the finishing step writes over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "package_writer/package_writer.h"

namespace package_writer {

// The newest layout of section 4660 (checked against the uninstaller's in
// uninstall_section.cpp).
constexpr uint16_t kUninstallLayout = 2;

struct UninstallSectionInput {
  uint16_t layout = kUninstallLayout;
  uint16_t options = 0;
  std::string own_path;            // the uninstaller below the install folder
  std::vector<std::string> texts;  // by text index; index 0 is the product name
};

// The section head and body of section 4660.
Bytes BuildUninstallSection(const UninstallSectionInput& section);
// Section 4660, then the end marker with flags 0.
Bytes BuildUninstallerData(const UninstallSectionInput& section);

// Where an item of this name and destination type lies below the install
// folder, as the target-path resolution puts it; empty for destinations
// outside the install folder.
std::string PathBelowInstallFolder(const std::string& name, uint32_t destination);

}  // namespace package_writer
