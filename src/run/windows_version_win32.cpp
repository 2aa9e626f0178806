#include "run/windows_version_win32.h"

#include <windows.h>

namespace tarnix {

WindowsVersion ClassifyRunningWindows() {
  OSVERSIONINFOA info = {};
  info.dwOSVersionInfoSize = sizeof info;  // 148 bytes
  static_assert(sizeof(OSVERSIONINFOA) == 148, "the version structure has a fixed size");
  bool known = GetVersionExA(&info) != 0;
  return ClassifyWindowsVersion(known, info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion);
}

}  // namespace tarnix
