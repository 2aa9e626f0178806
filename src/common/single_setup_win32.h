// One setup or uninstaller at a time on the machine: a named mutex that
// every run holding it owns until it ends, besides the backdrop's window
// class that older setups are found by. A quiet run has no window, so the
// class alone would let two installations run at once.
#pragma once

#include "common/win32_handles.h"

namespace tarnix {

// Takes the lock into out, waiting up to wait_ms for a setup that is ending
// (the copy that a relaunch starts waits for the run that started it).
// False when another setup holds it.
bool TakeSetupLock(UniqueKernelHandle* out, unsigned long wait_ms);

}  // namespace tarnix
