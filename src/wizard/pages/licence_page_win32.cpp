// The licence page: Next only after the terms are accepted.
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

void EnableNext(SetupState& state, bool enable) {
  if (HWND bar = Ui(state).button_bar) EnableWindow(GetDlgItem(bar, control::kNext), enable);
}

}  // namespace

INT_PTR CALLBACK LicencePageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      BeginPage(state, page, button_mask::kBack | button_mask::kCancel);
      CheckRadioButton(page, control::kAccept, control::kDecline, control::kDecline);
      FocusControl(state, page, control::kCancel);
      return FALSE;
    case WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED && LOWORD(wp) == control::kAccept) EnableNext(state, true);
      if (HIWORD(wp) == BN_CLICKED && LOWORD(wp) == control::kDecline) EnableNext(state, false);
      return FALSE;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
