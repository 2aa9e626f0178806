// Reading a file the manifest names: only a regular file, and only as much
// as the setup can take. A pipe, a device or a folder would hang the build
// or fill its memory, or pass for an empty file.
#pragma once

#include <cstdint>
#include <string>

#include "package_writer/package_writer.h"

namespace tarnix_pack {

namespace pw = package_writer;

// The setup refuses a chunk above 64 MiB as damaged: no text, picture or
// program that goes into one can be larger.
constexpr uint64_t kLargestChunkContent = 64ull << 20;

// Reads the regular file at path, of at most limit bytes. On failure *why
// says what is wrong ("a folder, not a file", the system's reason, ...).
bool ReadRegularFile(const std::string& path, uint64_t limit, pw::Bytes* bytes, std::string* why);
// That the file is a regular one, without reading it.
bool IsRegularFile(const std::string& path, std::string* why);

}  // namespace tarnix_pack
