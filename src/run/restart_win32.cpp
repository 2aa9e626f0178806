#include "run/restart_win32.h"

#include "common/install_log.h"
#include "common/system_library.h"
#include "common/win32_handles.h"
#include "package/language_texts.h"

namespace tarnix {

namespace {

// The token functions belong to the NT family; Windows 95 does not export
// them all, so they are looked up where they are needed.
using OpenProcessTokenFn = BOOL(WINAPI*)(HANDLE, DWORD, PHANDLE);
using LookupPrivilegeValueFn = BOOL(WINAPI*)(LPCSTR, LPCSTR, PLUID);
using AdjustTokenPrivilegesFn = BOOL(WINAPI*)(HANDLE, BOOL, PTOKEN_PRIVILEGES, DWORD, PTOKEN_PRIVILEGES,
                                              PDWORD);

}  // namespace

bool EnableShutdownPrivilege(const SetupState& state) {
  if (!state.nt) return true;  // Windows 9x has no tokens
  UniqueModule advapi(LoadSystemLibrary("ADVAPI32.DLL"));
  auto open_token = LookUpFunction<OpenProcessTokenFn>(advapi.get(), "OpenProcessToken");
  auto lookup = LookUpFunction<LookupPrivilegeValueFn>(advapi.get(), "LookupPrivilegeValueA");
  auto adjust = LookUpFunction<AdjustTokenPrivilegesFn>(advapi.get(), "AdjustTokenPrivileges");
  UniqueKernelHandle token;
  if (!open_token || !open_token(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, token.put()))
    return false;
  TOKEN_PRIVILEGES privileges = {};
  privileges.PrivilegeCount = 1;
  privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
  if (lookup && adjust && lookup(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid))
    adjust(token.get(), FALSE, &privileges, 0, nullptr, nullptr);
  return true;
}

bool RestartWindows(SetupState& state, ExitWindowsFunction exit_windows) {
  if (EnableShutdownPrivilege(state) && exit_windows(EWX_REBOOT, 0)) {
    LogLine(state, "restart").Text("Windows restarts");
    return true;
  }
  // Refused (no privilege, a policy, another program holding the session):
  // the user must know that the installation still waits for a restart.
  LogLine(state, "restart").Text("refused by Windows, error ").Number(static_cast<long>(GetLastError()));
  ShowMessage(state,
              "Windows could not be restarted. Restart your computer yourself to finish the "
              "installation.",
              kMbNotice);
  return false;
}

}  // namespace tarnix
