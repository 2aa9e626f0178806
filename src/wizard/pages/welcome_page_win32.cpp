// The welcome page: a greeting and Next.
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

INT_PTR CALLBACK WelcomePageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  if (message == WM_INITDIALOG) {
    BeginPage(state, page, button_mask::kNext | button_mask::kCancel);
    FocusControl(state, page, control::kNext);
    return FALSE;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
