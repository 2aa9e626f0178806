#include "run/restart_win32.h"

#include "common/win32_handles.h"

namespace tarnix {

bool EnableShutdownPrivilege(const SetupState& state) {
  if (!state.nt) return true;  // Windows 9x has no tokens
  UniqueKernelHandle token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put()))
    return false;
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
    AdjustTokenPrivileges(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
  return true;
}

bool RestartWindows(SetupState& state, ExitWindowsFunction exit_windows) {
  if (!EnableShutdownPrivilege(state)) return false;
  exit_windows(EWX_REBOOT, 0);
  return true;
}

}  // namespace tarnix
