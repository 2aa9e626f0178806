// Sample Packages shared by the unit tests and the Wine tests.
#pragma once

#include <string>
#include <vector>

#include "package_writer/package_writer.h"

namespace tarnix::testing {

namespace pw = package_writer;

inline pw::LanguageInput BasicLanguage() {
  pw::LanguageInput l;
  l.product_name = "Sample";
  l.default_folder = "C:\\Sample";
  l.groups[7] = std::vector<std::string>{"Sample Setup", "", "", "", "", "", "", "", "", "", "",
                                         "", "", "Stop?", "", "Not completed", "", "", "", "",
                                         "", "", "", "", "", "", "", "", "Insert disk %d", "",
                                         "", "Incomplete data", ""};
  return l;
}

// The chunks of a one-language Package as the builder orders them.
inline std::vector<pw::Chunk> BasicChunks(const pw::Bytes& file_list = pw::BuildFileList({})) {
  return {
      {5173, pw::BuildSettingsBlock({}), pw::Packing::kZlib},
      {5176, pw::Bytes{'T', 'i', 't', 'l', 'e', 0}, pw::Packing::kStored},
      {5181, pw::BuildBackgroundSettings(0, 0xFFFFFF, 0), pw::Packing::kStored},
      {5183, pw::Bytes(300, 0x90), pw::Packing::kBzip2},
      {5182, pw::BuildLanguageBlock(BasicLanguage()), pw::Packing::kZlib},
      {5178, file_list, pw::Packing::kZlib},
  };
}

}  // namespace tarnix::testing
