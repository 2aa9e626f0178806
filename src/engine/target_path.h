// Where a FileItem goes: its destination type resolved to a full path.
#pragma once

#include "common/setup_state.h"
#include "package/file_list.h"

namespace tarnix {

// Writes the item's full target path into the state's target path buffer.
void ResolveTargetPath(SetupState& state, const FileItem& item);
// The same into `target` (at least kPathCapacity bytes).
void ResolveTargetPath(SetupState& state, const FileItem& item, char* target, size_t capacity);

}  // namespace tarnix
