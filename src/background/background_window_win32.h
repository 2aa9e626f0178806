// The background window behind the wizard: full-screen backdrop (solid or
// gradient fill, picture, title) or, in windowed mode, the plain frame that
// holds the wizard as a child.
#pragma once

#include <windows.h>

#include "common/dib_layout.h"
#include "common/setup_state.h"

namespace tarnix {

inline constexpr char kBackgroundClass[] = "TarnixClass";
constexpr int kBackgroundIcon = 800;
constexpr int kWizardDialogWindowed = 112;
constexpr int kWizardDialogFullScreen = 113;

namespace window_flags {
constexpr uint32_t kFullScreen = 0x2;
constexpr uint32_t kGradient = 0x4;
constexpr uint32_t kMaximized = 0x8;
constexpr uint32_t kCaptioned = 0x10;
}  // namespace window_flags

// Registers the class TarnixClass (icon 800, arrow cursor, no background
// brush, whole-window repaint on resizing). False when that fails.
bool RegisterBackgroundClass(SetupState& state);

// Creates the background window, then the wizard dialog (resource 113 in
// full-screen mode, 112 windowed) with the background as parent; the
// dialog's creation parameter is the SetupState. Shows the background and
// sets Ui(state).background and .wizard. False, with nothing left behind,
// when either window cannot be made.
bool CreateBackgroundWindow(SetupState& state, DLGPROC wizard_dialog_procedure);

// The background window's procedure (for tests that look at its messages).
LRESULT CALLBACK BackgroundWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The logical palette of an 8-bit bitmap, with the system's static colours
// kept on a palette device; none for other bitmaps or when it fails.
HPALETTE CreateDibPalette(HDC dc, const DibView& dib);

// An opaque fill of (left, top) to (left + width, top + height). The
// context's background colour is left at colour.
void FillRectWithColour(HDC dc, int left, int top, int width, int height, COLORREF colour);

// Draws a bitmap at its own size at (x, y), through its own palette on
// palette displays.
void DrawDib(HDC dc, const DibView& dib, int x, int y);
// The same, stretched to width x height.
void DrawDibSized(HDC dc, const DibView& dib, int x, int y, int width, int height);

}  // namespace tarnix
