// The shell folder a shortcut goes to: the running user's, or all users'.
#pragma once

#include "common/setup_state.h"

namespace tarnix {

// The path (buffer of at least 260 bytes) of the folder that shortcuts of the
// user's folder csidl_number (Programs, Start menu, Startup or desktop) go
// to. A Package with all-users shortcuts takes the common one on the NT
// family; on Windows 95, 98 and Me, for other folders, when the shell has
// no common one, or once a shortcut could not be made in the common folders
// (state.install.own_shortcut_folders), it is the user's folder, as for
// every other Package.
bool GetShortcutFolderPath(SetupState& state, char* buffer, int csidl_number);

}  // namespace tarnix
