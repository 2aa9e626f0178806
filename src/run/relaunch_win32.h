// Handing the run over to a copy of the setup program in the temporary
// folder: when it was started from a removable disk or CD (so that the disk
// can be changed for the volumes), and for the launches after a restart.
#pragma once

#include "common/setup_state.h"

namespace tarnix {

// True when the program's own file lies on a removable disk or CD-ROM drive:
// the root of its drive letter is what counts, a network path never does.
bool StartedFromRemovableMedia();
// The drive rule for any path (drive letter, colon, backslash).
bool IsOnRemovableDrive(const char* path);

// Writes the truncated copy of the setup file as _inst<n>.exe into the
// temporary folder, under a name no file has yet (its path stays in the
// scratch path buffer). A relaunch then starts it with /S and /DEL; for the
// restart it becomes a RunOnce entry with /B and /DEL, which uses up RunOnce
// names (a RunOnce key closed or full still counts as done, and the useless
// copy is removed). The copy is held open against changes from its writing
// until it has started, and goes on only while it still holds the bytes
// written. False when nothing was started or registered; a copy made on the
// way is removed then.
bool RelaunchFromTempCopy(SetupState& state, int show_command, bool for_restart);

}  // namespace tarnix
