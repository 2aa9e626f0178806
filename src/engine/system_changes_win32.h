// Registry values and environment entries of the Package: written by the
// setup and recorded in the uninstall data, undone by the uninstaller (and
// by whatever else takes an installation back) from those records.
#pragma once

#include "common/byte_reader.h"
#include "common/file_ops.h"
#include "common/setup_state.h"

namespace tarnix {

// Writes every registry value and environment entry of the Package. With an
// open uninstall data file, appends section 4680 with a record of each change
// made, so that exactly those can be undone; with kNoFile nothing is
// recorded. Tells the shell and the running programs when associations or
// the environment changed.
void ApplySystemEntries(SetupState& state, FileHandle uninstall_file);

// Undoes the records of one 4680 section body (checked with
// CheckSystemEntries), the last first. False when some change stays.
bool UndoSystemChanges(ByteView section_body);

// True when every record of the body names a place the uninstaller may
// change: a known root and a key of non-empty components.
bool SystemChangesArePlausible(ByteView section_body);

}  // namespace tarnix
