#include "common/single_setup_win32.h"

#include <windows.h>

namespace tarnix {

namespace {
// Machine-wide where sessions exist; systems without them (Windows 9x,
// NT 4.0) refuse the prefix, and there the plain name is machine-wide.
constexpr char kGlobalName[] = "Global\\TarnixSetupRunning";
constexpr char kLocalName[] = "TarnixSetupRunning";
}  // namespace

bool TakeSetupLock(UniqueKernelHandle* out, unsigned long wait_ms) {
  HANDLE mutex = CreateMutexA(nullptr, FALSE, kGlobalName);
  if (mutex == nullptr) mutex = CreateMutexA(nullptr, FALSE, kLocalName);
  // Without a mutex at all the window class still keeps interactive runs apart.
  if (mutex == nullptr) return true;
  out->reset(mutex);
  DWORD r = WaitForSingleObject(mutex, wait_ms);
  // An abandoned mutex belongs to a setup that ended without releasing it.
  return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

}  // namespace tarnix
