// Steps of a run that come after the installation: the screen saver, the
// final launches, and the relaunched copy's own deletion.
#pragma once

#include "common/setup_state.h"

namespace tarnix {

// A relaunched copy schedules its own file for deletion at the next restart.
void ScheduleOwnDeletion(SetupState& state);
// Installs the screen-saver item through the display control panel.
void InstallScreenSaverItem(SetupState& state);
// Run kinds 3 and 4 after the wizard, when nothing holds them back.
void RunFinalLaunches(SetupState& state);
// The after-restart run: the launch items held back for after the restart.
void RunAfterRestartLaunches(SetupState& state);

}  // namespace tarnix
