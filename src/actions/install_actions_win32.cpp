// The actions' side of the installation: what the engine calls once files
// are in place.
#include "actions/actions.h"

namespace tarnix {

namespace {

void StartInstallationPrograms(SetupState& state) {
  RunItems(state, 1, LaunchSelection::kAll, LaunchPhase::kNormal);
}

}  // namespace

const InstallFollowUps kInstallActions = {RegisterComponent, CreateShortcuts, StartInstallationPrograms};

}  // namespace tarnix
