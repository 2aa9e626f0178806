#include "common/display_dpi_win32.h"

#include <windows.h>

#include "common/display_scale.h"

namespace tarnix {

int DisplayScaleDpi() {
  HDC screen = GetDC(nullptr);
  int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen) ReleaseDC(nullptr, screen);
  return ScaleDpiFor(dpi);
}

}  // namespace tarnix
