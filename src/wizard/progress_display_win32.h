// The progress page's display: percentage, bar and the file being copied.
// Reports while no progress page is bound do nothing.
#pragma once

#include <windows.h>

#include "common/setup_state.h"

namespace tarnix {

void BindProgressDisplay(SetupState& state, HWND page);
void UnbindProgressDisplay();
void ShowPercentage(SetupState& state, unsigned value);
void ShowCurrentFile(SetupState& state, const char* path);
// Draws a file name that came too soon after the last one.
void FlushProgressDisplay(SetupState& state);

}  // namespace tarnix
