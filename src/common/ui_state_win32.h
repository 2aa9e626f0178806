// The Win32 side of the run's state: the windows of the setup and what they
// share. It belongs to the Win32Host, which every Win32 module reaches
// through the SetupState.
#pragma once

#include <windows.h>

#include "common/display_scale.h"
#include "common/setup_state.h"

namespace tarnix {

struct UiState {
  HINSTANCE instance = nullptr;
  bool rich_edit_2 = false;  // RICHED20.DLL was loaded: class "RichEdit20A"

  HWND background = nullptr;  // the top-level background window
  HWND wizard = nullptr;      // the wizard dialog
  HWND button_bar = nullptr;  // panels of the wizard dialog
  HWND header = nullptr;
  HWND side = nullptr;
  HWND page_body = nullptr;   // the page being shown, or none
  HFONT dialog_font = nullptr;
  // Dots per inch the wizard's lengths are scaled to (common/display_scale.h).
  int dpi = kDesignDpi;
  int screen_centre_x = 0;
  int screen_centre_y = 0;
  // The quit message was taken by a drain of the queue: nothing may wait
  // for it again.
  bool quit_taken = false;
};

// The UiState of the run; the state's host must be the Win32Host.
UiState& Ui(SetupState& state);

// A length of the Package in pixels of this display.
inline int Scaled(SetupState& state, int v) { return ScalePixels(v, Ui(state).dpi); }

}  // namespace tarnix
