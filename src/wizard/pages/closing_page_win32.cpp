// The closing page: the program's own last word; its Cancel ends the wizard.
#include "package/language_texts.h"
#include "wizard/closing_text.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {
constexpr int kCloseCaption = 7;  // group 8: Cancel on the closing page
}

INT_PTR CALLBACK ClosingPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  if (message == WM_INITDIALOG) {
    BeginPage(state, page, button_mask::kCancel | button_mask::kCancelWithoutQuestion);
    char text[kClosingTextCapacity];
    ClosingText(text, sizeof text);
    RenderInto(state, page, control::kClosingText, text);
    // Nothing is left to cancel here: a Package may name the button better.
    if (*GetText(state, group::kButtons, kCloseCaption)) SetButtonCaption(state, kButtonCancel, kCloseCaption);
    FocusControl(state, page, control::kCancel);
    return FALSE;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
