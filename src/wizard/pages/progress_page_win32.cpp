// The progress page: starts the installation, which the page loop then
// carries out step by step, and lets the user stop it.
#include "engine/install_result.h"
#include "engine/installation.h"
#include "package/data_reader.h"
#include "package/language_texts.h"
#include "wizard/page_sequence.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/progress_display_win32.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

void StartInstallation(SetupState& state) {
  if (state.wizard.single_page) return;
  if (!CheckBeforeCopying(state)) state.page_result = kResultNext;  // the finish page explains
}

// Cancel while the installation runs: stop it where it stands. The page
// loop then records what was installed and goes on with the finish page.
void AskToStop(SetupState& state) {
  if (ConfirmThenInform(state, message::kStopInstallation, message::kNotCompleted)) StopByUser(state);
}

}  // namespace

INT_PTR CALLBACK ProgressPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      BeginPage(state, page, button_mask::kCancel);
      BindProgressDisplay(state, page);
      SetButtonCaption(state, kButtonCancel, 5);
      FocusControl(state, page, control::kCancel);
      StartInstallation(state);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wp) == control::kCancel && HIWORD(wp) == BN_CLICKED && !state.wizard.single_page) {
        AskToStop(state);
        return MarkHandled(page);
      }
      return FALSE;
    case WM_DESTROY:
      UnbindProgressDisplay();
      break;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
