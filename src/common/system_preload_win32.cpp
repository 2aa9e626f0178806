#include "common/system_preload_win32.h"

#include <windows.h>

namespace tarnix {

namespace {
// What system libraries load by name once a program draws themed windows,
// rich edit text and shortcuts, starts programs and uses COM, on Windows 9x
// to 7 (under Wine: uxtheme, dwmapi, version, usp10, msimg32, imm32,
// propsys, apphelp, userenv, setupapi, sspicli, wtsapi32, actxprxy). None is
// a KnownDLL on every one of those systems.
// Names without ".dll", which is added: the table stays small.
constexpr char kLibraries[][10] = {
    "uxtheme", "dwmapi",  "version",  "usp10",   "msimg32", "imm32",     "propsys",
    "apphelp", "userenv", "profapi",  "setupapi", "linkinfo", "cryptbase", "sspicli",
    "ntmarta", "clbcatq", "comres",   "wtsapi32", "actxprxy",
};
}  // namespace

void PreloadSystemLibraries() {
  char folder[MAX_PATH];
  UINT n = GetSystemDirectoryA(folder, sizeof folder);
  if (n == 0 || n >= sizeof folder) return;
  // A library whose own imports are missing fails quietly, without the
  // system's box.
  UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  for (const char* name : kLibraries) {
    char path[sizeof folder + sizeof kLibraries[0] + 8];
    wsprintfA(path, "%s\\%s.dll", folder, name);
    // The libraries they import are then looked for in the system folder
    // first too. Kept loaded for the life of the process.
    LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  }
  SetErrorMode(mode);
}

}  // namespace tarnix
