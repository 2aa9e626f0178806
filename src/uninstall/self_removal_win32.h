// Removing the uninstaller's own file. A running program cannot delete
// itself, so a copy in the temporary folder waits until the uninstaller has
// ended, deletes it and the folders it leaves empty (the install folder
// last), and has its own file deleted at the next restart.
#pragma once

#include "uninstall/removal_win32.h"
#include "uninstall/uninstall_command_line.h"

namespace tarnix {

// Starts the copy. False when it cannot be started; the uninstaller's file
// is then deleted at the next restart instead.
bool StartCleanupCopy(RemovalContext& context);

// The copy's work, given the switches of /CLEANUP. Returns the exit code.
int RunCleanupCopy(RemovalContext& context, const UninstallSwitches& switches);

}  // namespace tarnix
