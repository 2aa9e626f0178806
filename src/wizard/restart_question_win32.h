// The question whether to restart Windows now, asked after the wizard when
// a restart is pending.
#pragma once

#include <windows.h>

#include "common/setup_state.h"

namespace tarnix {

// Shows the question modally; returns the button chosen: 1 restart, 2 not now.
int AskRestart(SetupState& state, HWND owner);

}  // namespace tarnix
