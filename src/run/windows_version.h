// Which Windows the setup runs on, as the one platform bit of the FileItem flags.
#pragma once

#include <cstdint>

namespace tarnix {

constexpr uint32_t kPlatformWin95 = 0x2000;
constexpr uint32_t kPlatformWin98 = 0x4000;
constexpr uint32_t kPlatformWinMe = 0x8000;
constexpr uint32_t kPlatformNt4 = 0x10000;
constexpr uint32_t kPlatformWin2000 = 0x20000;
constexpr uint32_t kPlatformWinXp = 0x40000;

constexpr uint32_t kPlatformIdWindows = 1;
constexpr uint32_t kPlatformIdNt = 2;

struct WindowsVersion {
  uint32_t platform_bit = kPlatformWin95;
  bool nt = false;
  bool nt4 = false;
};

// Classifies what GetVersionExA reported; known is false when the call failed.
WindowsVersion ClassifyWindowsVersion(bool known, uint32_t platform_id, uint32_t major,
                                      uint32_t minor);

}  // namespace tarnix
