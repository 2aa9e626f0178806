// The button bar: Back, Next and Cancel, their mask and captions, and what
// their commands do once the page has had its say.
#include "common/ui_state_win32.h"
#include "package/data_reader.h"
#include "package/language_texts.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

struct ButtonOfMask {
  uint32_t bit;
  int id;
};
constexpr ButtonOfMask kMaskButtons[] = {
    {button_mask::kBack, control::kBack},
    {button_mask::kNext, control::kNext},
    {button_mask::kCancel, control::kCancel},
};

int ButtonId(int button) {
  switch (button) {
    case kButtonBack: return control::kBack;
    case kButtonNext: return control::kNext;
    case kButtonCancel: return control::kCancel;
  }
  return 0;
}

// The cancel questions of a page: on yes (or without a question) the page
// ends with Cancel and the run counts as aborted. An installation that runs
// behind the page (a sequence without a progress page) is asked about and
// stopped as on the progress page.
void ConfirmCancel(SetupState& state) {
  if (state.installation_running) {
    if (ConfirmThenInform(state, message::kStopInstallation, message::kNotCompleted)) StopByUser(state);
    return;
  }
  if (state.wizard.button_mask & button_mask::kCancelWithoutQuestion) {
    state.page_result = kResultCancel;
    return;
  }
  if (!ConfirmThenInform(state, message::kLeaveSetup, message::kNotCompleted)) return;
  StopByUser(state);
}

}  // namespace

void SetButtonMask(SetupState& state, uint32_t mask) {
  state.wizard.button_mask = mask;
  HWND bar = Ui(state).button_bar;
  if (bar == nullptr) return;
  HWND focus = GetFocus();
  for (const ButtonOfMask& b : kMaskButtons) {
    HWND button = GetDlgItem(bar, b.id);
    if (button == nullptr) continue;
    bool enable = (mask & b.bit) != 0;
    // A button that loses its enabled state must not keep the focus, or the
    // keyboard would be stuck on it.
    if (!enable && button == focus) SendMessageA(Ui(state).wizard, WM_NEXTDLGCTL, 0, FALSE);
    EnableWindow(button, enable);
  }
}

void SetButtonCaption(SetupState& state, int button, int caption_index) {
  int id = ButtonId(button);
  if (id == 0 || Ui(state).button_bar == nullptr) return;
  SetDlgItemTextA(Ui(state).button_bar, id, GetText(state, group::kButtons, caption_index));
}

void EndPageByButton(SetupState& state, int button) {
  switch (button) {
    case kButtonBack: state.page_result = kResultBack; break;
    case kButtonNext: state.page_result = kResultNext; break;
    case kButtonCancel: state.page_result = kResultCancel; break;
  }
}

INT_PTR MarkHandled(HWND page) {
  SetWindowLongPtrA(page, DWLP_MSGRESULT, 1);
  return TRUE;
}

void ButtonBarCommand(SetupState& state, HWND bar, WPARAM wp, LPARAM lp) {
  int id = LOWORD(wp);
  UiState& ui = Ui(state);
  if (ui.page_body && SendMessageA(ui.page_body, WM_COMMAND, wp, lp) != 0) return;
  if (HIWORD(wp) != BN_CLICKED) return;
  // A command forwarded from the keyboard (Enter, Escape) counts only while
  // its button can be clicked: Enter on the licence page must not accept.
  if (lp == 0) {
    HWND button = GetDlgItem(bar, id);
    if (button && !IsWindowEnabled(button)) return;
  }
  switch (id) {
    case control::kNext:
    case control::kBack:
      state.page_result = id;
      break;
    case control::kCancel:
      ConfirmCancel(state);
      break;
  }
}

}  // namespace tarnix
