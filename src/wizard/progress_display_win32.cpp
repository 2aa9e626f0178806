#include "wizard/progress_display_win32.h"

#include <commctrl.h>

#include "common/text.h"
#include "wizard/markup_view_win32.h"
#include "wizard/progress_text.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

// The file line changes with every file; redrawing it for each of a few
// thousand small files would cost more than copying them, so it is drawn
// at most every few milliseconds, and a name that came too soon is drawn
// by the next drain of the queue. The percentage is drawn when it changes.
constexpr DWORD kFileLineInterval = 30;

struct ProgressBinding {
  HWND page = nullptr;
  HWND bar = nullptr;
  unsigned shown_percentage = ~0u;
  DWORD last_file_line = 0;
  bool file_line_pending = false;
  char file_line[kPathCapacity] = {};
};
ProgressBinding g_binding;

void DrawFileLine(SetupState& state) {
  g_binding.last_file_line = GetTickCount();
  g_binding.file_line_pending = false;
  RenderInto(state, g_binding.page, control::kCurrentFile, g_binding.file_line);
}

bool FileLineDue() {
  return g_binding.last_file_line == 0 || GetTickCount() - g_binding.last_file_line >= kFileLineInterval;
}

}  // namespace

void BindProgressDisplay(SetupState& state, HWND page) {
  g_binding = ProgressBinding{};
  g_binding.page = page;
  g_binding.bar = GetDlgItem(page, control::kProgressBar);
  if (g_binding.bar) SendMessageA(g_binding.bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
}

void UnbindProgressDisplay() { g_binding = ProgressBinding{}; }

void ShowPercentage(SetupState& state, unsigned value) {
  if (g_binding.page == nullptr) return;
  if (value > 100) value = 100;
  if (value == g_binding.shown_percentage) return;
  g_binding.shown_percentage = value;
  char text[16] = {};
  AppendNumber(text, sizeof text, value);
  AppendText(text, sizeof text, "%");
  RenderInto(state, g_binding.page, control::kPercentage, text);
  if (g_binding.bar) SendMessageA(g_binding.bar, PBM_SETPOS, value, 0);
}

void ShowCurrentFile(SetupState& state, const char* path) {
  if (g_binding.page == nullptr) return;
  CopyText(g_binding.file_line, sizeof g_binding.file_line, path);
  ShortenPath(g_binding.file_line, kCurrentFileLimit);
  g_binding.file_line_pending = true;
  if (FileLineDue()) DrawFileLine(state);
}

void FlushProgressDisplay(SetupState& state) {
  if (g_binding.page && g_binding.file_line_pending && FileLineDue()) DrawFileLine(state);
}

}  // namespace tarnix
