// The setup program's exit codes besides the InstallResult (0 and the
// positive codes, engine/install_result.h), and their names in the log.
#pragma once

#include "engine/install_result.h"

namespace tarnix {

// The Package could not be loaded (or a window could not be made): nothing
// was installed.
constexpr int kExitFailed = -1;
// Installed, but files are replaced at the next restart. Only ever with an
// InstallResult of 0: a failure after a scheduled replacement keeps its code.
constexpr int kExitRestartPending = -2;
// The /L file cannot be created: nothing was installed.
constexpr int kExitLogUnopenable = -3;
// A quiet run while another setup runs: it installs nothing, and must not
// say that it succeeded.
constexpr int kExitOtherSetupRunning = -4;
// A quiet run with a switch it does not understand: nothing was installed.
constexpr int kExitBadCommandLine = -5;
// The Package refuses a downgrade and a newer version is installed: nothing
// was installed.
constexpr int kExitNewerVersionInstalled = -6;

// The exit code of a run that ended with code and the state's InstallResult
// and restart flag.
constexpr int FinalExitCode(int code, int install_result, bool restart_pending) {
  return code == 0 && install_result == kResultOk && restart_pending ? kExitRestartPending : code;
}

// True for the codes of runs that ended before anything was installed.
constexpr bool EndedBeforeInstalling(int exit_code) {
  return exit_code == kExitFailed || exit_code == kExitLogUnopenable || exit_code == kExitOtherSetupRunning ||
         exit_code == kExitBadCommandLine || exit_code == kExitNewerVersionInstalled;
}

constexpr const char* ExitCodeName(int exit_code) {
  switch (exit_code) {
    case kExitFailed: return "the Package could not be loaded";
    case kExitRestartPending: return "installed, restart needed";
    case kExitLogUnopenable: return "the log cannot be created";
    case kExitOtherSetupRunning: return "another setup is running";
    case kExitBadCommandLine: return "the command line is wrong";
    case kExitNewerVersionInstalled: return "a newer version is installed";
    default: return InstallResultName(exit_code);
  }
}

}  // namespace tarnix
