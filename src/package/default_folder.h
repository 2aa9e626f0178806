// The default installation folder of a language.
#pragma once

#include <cstddef>

#include "common/byte_reader.h"
#include "common/setup_state.h"

namespace tarnix {

// Sets the install folder from the block's default folder rules: the folder
// text, a registry value, an INI entry, and "#parent#".
void ComputeDefaultFolder(SetupState& state, ByteView block);
// Replaces each component of an existing path by the spelling the file
// system stores. A path with a missing component stays unchanged.
void NormalizePathSpelling(SetupState& state, char* path, size_t capacity);

}  // namespace tarnix
