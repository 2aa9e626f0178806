// Reads the file version and language of a Windows program or DLL from its
// version resource, without Windows: the setup compares them with the files
// it finds on the target machine. Every offset in the file is checked before
// it is followed; a file without a readable version resource gives nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tarnix_pack {

struct PeVersion {
  uint32_t version_ms = 0;  // major << 16 | minor
  uint32_t version_ls = 0;  // build << 16 | revision
  // The first language of "\VarFileInfo\Translation", when there is one.
  std::optional<uint16_t> language;
};

std::optional<PeVersion> ReadPeVersion(const uint8_t* data, size_t size);

}  // namespace tarnix_pack
