// Prints the platform bit and NT flags the setup derives from the running
// Windows version, for the version tests under Wine's version settings.
#include <cstdio>

#include "run/windows_version_win32.h"

int main() {
  tarnix::WindowsVersion v = tarnix::ClassifyRunningWindows();
  std::printf("0x%lX %d %d\n", static_cast<unsigned long>(v.platform_bit), v.nt ? 1 : 0, v.nt4 ? 1 : 0);
  return 0;
}
