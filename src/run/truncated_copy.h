// The truncated copy of a setup file: the program image and the Package up to
// and including the file data count, without the file data itself. The
// relaunch from the temporary folder and the run after a restart start it.
#pragma once

#include <cstdint>

#include "common/setup_state.h"

namespace tarnix {

// Length of the truncated copy of the open setup file. For a run after the
// restart the loaded Package knows it; otherwise the Package is found in the
// file and its chunks are walked up to the file data chunk. 0 when the
// Package or its file data chunk cannot be found.
uint32_t TruncatedCopyLength(SetupState& state, FileHandle setup_file, bool from_loaded_package);

// Copies the first length bytes of from (read from its start) into to.
// False when the source is shorter or a read, write or allocation fails.
bool CopyFilePrefix(FileHandle from, FileHandle to, uint32_t length);

}  // namespace tarnix
