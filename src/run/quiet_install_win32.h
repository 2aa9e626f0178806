// The unattended installation (/Q), the install folder switch (/T) and the
// installation log (/L), as the run control calls them:
//
//   ParseCommandLine(state, command_line);
//   if (int code = StartInstallLog(state, command_line); code != 0) return code;
//   bool loaded = LoadPackage(state);
//   LogPackageRead(state, loaded);
//   if (!loaded) -> exit code -1
//   ApplyFolderSwitch(state);              // /T, with or without /Q
//   code = state.switches.quiet ? RunQuietInstallation(state) : <the wizard's run>;
//   EndInstallLog(state, code);            // on every road once the log is open
#pragma once

#include "common/setup_state.h"
#include "run/exit_codes.h"

namespace tarnix {

// Opens the /L log, when one was asked for, and logs the start: the program,
// its version, the command line, the Windows version and the platform bit.
// 0, or kExitLogUnopenable.
int StartInstallLog(SetupState& state, const char* command_line);
// Logs what LoadPackage read: the products, the languages, the items.
void LogPackageRead(SetupState& state, bool loaded);
// /T: the folder given becomes the install folder of the current language;
// it is checked like a folder typed on the folder page when the
// installation starts.
void ApplyFolderSwitch(SetupState& state);
// Runs the installation of the loaded Package without windows, as the wizard
// runs it after its ready page: the folder and space checks, the checks
// before copying, every extraction step and the finishing step with run
// kind 1. Questions get their quiet answers; run kinds 2 to 4, the screen
// saver and the restart are left out. Returns the InstallResult.
int RunQuietInstallation(SetupState& state);
// Logs a switch that was not understood; true when the run must end with
// kExitBadCommandLine (a quiet run: nothing asks, so nothing may guess).
bool RefuseBadCommandLine(SetupState& state);
// Logs the restart decision, the InstallResult and the exit code, and closes
// the log.
void EndInstallLog(SetupState& state, int exit_code);

}  // namespace tarnix
