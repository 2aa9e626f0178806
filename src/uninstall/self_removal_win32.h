// Removing the uninstaller's own file. A running program cannot delete
// itself, so a copy in the temporary folder waits until the uninstaller has
// ended, deletes it and the folders it leaves empty (the install folder
// last), and has its own file deleted at the next restart. After an
// incomplete removal the copy keeps the uninstaller instead and writes the
// marks of the records dealt with into it, so that running it again does
// not lower the shared counts again; when it cannot, a file with them
// replaces the uninstaller at the next restart.
#pragma once

#include "common/byte_reader.h"
#include "uninstall/removal_win32.h"
#include "uninstall/uninstall_command_line.h"

namespace tarnix {

// Starts the copy, made of data (the uninstaller's own bytes with the marks
// of this run); keep: the uninstaller stays. False when it cannot be started.
bool StartCleanupCopy(RemovalContext& context, ByteView data, bool keep);

// What is left when the copy cannot start: the uninstaller and the folders
// it leaves empty go at the next restart. False when even that fails.
bool RemoveOwnFileAtRestart(RemovalContext& context);

// What the next restart does to path: the uninstaller of a removal that is
// done is deleted; one whose marks could not be written into it is replaced
// by a file that holds them. Neither may run before.
enum class RestartChange { kNone, kDeleted, kReplaced };
RestartChange ChangeAtRestart(const SetupState& state, const char* path);

// The copy's work, given the switches of /CLEANUP. Returns the exit code.
int RunCleanupCopy(RemovalContext& context, const UninstallSwitches& switches);

}  // namespace tarnix
