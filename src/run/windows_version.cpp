#include "run/windows_version.h"

namespace tarnix {

WindowsVersion ClassifyWindowsVersion(bool known, uint32_t platform_id, uint32_t major,
                                      uint32_t minor) {
  WindowsVersion v;
  if (!known) return v;
  if (platform_id == kPlatformIdWindows) {
    if (major > 4 || (major == 4 && minor >= 90))
      v.platform_bit = kPlatformWinMe;
    else if (major == 4 && minor >= 1)
      v.platform_bit = kPlatformWin98;
  } else if (platform_id == kPlatformIdNt) {
    v.nt = true;
    if (major < 5) {
      v.platform_bit = kPlatformNt4;
      v.nt4 = major == 4;
    } else {
      v.platform_bit = minor == 0 ? kPlatformWin2000 : kPlatformWinXp;
    }
  }
  return v;
}

}  // namespace tarnix
