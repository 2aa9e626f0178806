#include "uninstall/progress_window_win32.h"

#include <commctrl.h>

#include "common/display_dpi_win32.h"
#include "common/display_scale.h"
#include "common/system_library.h"
#include "common/wide_division.h"

namespace tarnix {

namespace {

constexpr char kClassName[] = "TarnixUninstall";
constexpr int kWidth = 400;
constexpr int kHeight = 120;

LRESULT CALLBACK ProgressProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The removal cannot be stopped halfway: closing the window does nothing.
  if (message == WM_CLOSE) return 0;
  return DefWindowProcA(window, message, wparam, lparam);
}

void Pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

}  // namespace

void ProgressWindow::Close() {
  if (window_ != nullptr) DestroyWindow(window_);
  window_ = label_ = bar_ = nullptr;
}

bool ProgressWindow::Open(const char* title, uint32_t steps) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  LoadCommonControls();
  WNDCLASSA wc = {};
  wc.lpfnWndProc = ProgressProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT));
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
  // Lengths at 96 DPI, scaled to the display's (the system's font grows with it).
  int dpi = DisplayScaleDpi();
  auto px = [dpi](int v) { return ScalePixels(v, dpi); };
  int x = (GetSystemMetrics(SM_CXSCREEN) - px(kWidth)) / 2;
  int y = (GetSystemMetrics(SM_CYSCREEN) - px(kHeight)) / 2;
  window_ = CreateWindowExA(WS_EX_DLGMODALFRAME, kClassName, title, WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y,
                            px(kWidth), px(kHeight), nullptr, nullptr, instance, nullptr);
  if (window_ == nullptr) return false;
  HFONT font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  label_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOPREFIX, px(12),
                           px(12), px(kWidth - 30), px(20), window_, nullptr, instance, nullptr);
  bar_ = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, px(12), px(40), px(kWidth - 30), px(18),
                         window_, nullptr, instance, nullptr);
  if (label_) SendMessageA(label_, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  steps_ = steps == 0 ? 1 : steps;
  if (bar_) SendMessageA(bar_, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
  Pump();
  return true;
}

void ProgressWindow::Step(const char* text) {
  if (window_ == nullptr) return;
  if (done_ < steps_) ++done_;
  if (label_) SetWindowTextA(label_, text);
  if (bar_) SendMessageA(bar_, PBM_SETPOS, static_cast<WPARAM>(DivideWide(uint64_t{done_} * 100, steps_).quotient), 0);
  Pump();
}

}  // namespace tarnix
