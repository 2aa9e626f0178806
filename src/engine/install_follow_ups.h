// What the installation leaves to the layers above it. The engine places
// files and writes the uninstall data; registering a component, making the
// shortcuts and starting the programs of the installation belong to the
// actions, which hand the engine this table. An empty entry does nothing.
#pragma once

#include "common/file_ops.h"
#include "common/setup_state.h"
#include "package/file_list.h"

namespace tarnix {

struct InstallFollowUps {
  // After an item marked for registration is in place (or already there).
  void (*register_component)(SetupState& state, const FileItem& item);
  // After the files: the shortcuts, recorded in the uninstall data when
  // uninstall_file is open.
  void (*create_shortcuts)(SetupState& state, FileHandle uninstall_file);
  // At the end of an installation that succeeded: the programs meant to run
  // while it is going on.
  void (*start_installation_programs)(SetupState& state);
};

}  // namespace tarnix
