// The uninstaller's exit codes. Fixed values: scripts depend on them.
#pragma once

namespace tarnix {

enum UninstallExitCode : int {
  kUninstallRemoved = 0,
  kUninstallRestartPending = 1,  // removed; some files go at the next restart
  kUninstallCancelled = 2,       // the user said no; nothing was changed
  kUninstallRefused = 3,         // bad switches or uninstall data; nothing was changed
  kUninstallIncomplete = 4,      // removed what could be; some parts stay
};

}  // namespace tarnix
