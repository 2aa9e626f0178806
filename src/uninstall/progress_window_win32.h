// The small window that shows what is being removed.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarnix {

class ProgressWindow {
 public:
  ~ProgressWindow() { Close(); }
  bool Open(const char* title, uint32_t steps);
  // Shows text, advances the bar by one step and lets the window paint.
  void Step(const char* text);
  void Close();
  HWND window() const { return window_; }

 private:
  HWND window_ = nullptr;
  HWND label_ = nullptr;
  HWND bar_ = nullptr;
  uint32_t steps_ = 1;
  uint32_t done_ = 0;
};

}  // namespace tarnix
