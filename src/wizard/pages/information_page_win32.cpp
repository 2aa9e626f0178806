// The information page: a text to read, with its own caption for Next.
#include "package/language_texts.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {
constexpr int kInformationPage = 1;
}

INT_PTR CALLBACK InformationPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  if (message == WM_INITDIALOG) {
    BeginPage(state, page, button_mask::kBack | button_mask::kNext | button_mask::kCancel);
    const char* next = GetText(state, kInformationPage, 3);
    if (*next != '\0' && Ui(state).button_bar) SetDlgItemTextA(Ui(state).button_bar, control::kNext, next);
    FocusControl(state, page, control::kNext);
    return FALSE;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
