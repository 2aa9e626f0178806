// Restarting Windows at the end of a run that left work for the restart.
#pragma once

#include <windows.h>

#include "common/setup_state.h"

namespace tarnix {

// Where the restart request goes: ExitWindowsEx in the program; a test
// passes a function of its own, since the real call ends the session.
using ExitWindowsFunction = BOOL(WINAPI*)(UINT flags, DWORD reason);

// On the NT family, enables the shutdown privilege of the process's token.
// False only when the token cannot be opened: the restart is then called
// off. A failed look-up or adjustment still lets the restart be tried.
bool EnableShutdownPrivilege(const SetupState& state);

// Enables the privilege, then asks for the restart (EWX_REBOOT). True when
// the restart was asked for, and the run then ends without launching
// anything; false when it was called off or refused (the user is told, the
// log says why) and the run goes on normally.
bool RestartWindows(SetupState& state, ExitWindowsFunction exit_windows = ExitWindowsEx);

}  // namespace tarnix
