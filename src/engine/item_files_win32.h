// The temporary files the decoding workers write ahead of the extraction,
// so that the extraction of such an item only checks it and renames it.
#pragma once

#include "common/setup_state.h"
#include "package/read_ahead.h"

namespace tarnix {

// The extraction's side of them, for the read-ahead of this state.
ItemFiles* WorkerItemFiles(SetupState& state);
// Gives the open file the item's times (creation, last access, last write).
void SetItemFileTimes(FileHandle file, const uint64_t times[3]);

}  // namespace tarnix
