// The uninstaller's switches:
//   /Q                     quiet: no question, no window, only the exit code
//   /CLEANUP=N "PATH"      the copy in the temporary folder, started by the
//                          uninstaller at PATH: waits for the process handle N
//                          (inherited), then removes PATH and its folders
//   /KEEP                  with /CLEANUP, after an incomplete removal: PATH
//                          stays and receives the copy's data, which marks
//                          the records dealt with
#pragma once

#include <cstdint>

#include "common/text.h"

namespace tarnix {

struct UninstallSwitches {
  bool quiet = false;
  bool cleanup = false;
  bool keep = false;
  uint32_t parent_handle = 0;
  char original_path[kPathCapacity] = {};
};

// False for an unknown switch, a malformed /CLEANUP or /KEEP without it.
bool ParseUninstallCommandLine(const char* command_line, UninstallSwitches* out);

}  // namespace tarnix
