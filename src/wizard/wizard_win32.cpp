// The wizard dialog and the page loop. The loop shows one page at a time,
// handles the messages of all windows and, while an installation runs,
// performs one extraction step per turn.
#include "wizard/wizard_win32.h"

#include "actions/actions.h"
#include "common/byte_reader.h"
#include "common/log_font_win32.h"
#include "common/ui_state_win32.h"
#include "engine/install_result.h"
#include "engine/installation.h"
#include "package/data_reader.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "package/settings_block.h"
#include "wizard/page_sequence.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/panels_win32.h"
#include "wizard/progress_display_win32.h"
#include "wizard/markup_view_win32.h"

namespace tarnix {

namespace {

constexpr uint32_t kFullScreen = 0x2;
constexpr uint32_t kInstallWithoutProgressPage = 0x20;
constexpr size_t kSequenceOffset = 50;
constexpr size_t kSequenceLength = 12;

SetupState* g_state = nullptr;

ByteView PageSequence(SetupState& state) {
  ByteView block = CurrentLanguageBlock(state);
  if (!block.Has(kSequenceOffset, kSequenceLength)) return ByteView{};
  return ByteView{block.data + kSequenceOffset, kSequenceLength};
}

void PlaceWizard(SetupState& state, HWND dialog) {
  int w = Scaled(state, WizardWidth(state)), h = Scaled(state, WizardHeight(state));
  if ((SettingsFlags(state) & kFullScreen) == 0) {
    SetWindowPos(dialog, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  RECT r = {0, 0, w, h};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  int outer_w = r.right - r.left, outer_h = r.bottom - r.top;
  RECT back = {0, 0, state.screen_width, state.screen_height};
  if (Ui(state).background) GetWindowRect(Ui(state).background, &back);
  auto clamp = [](int v, int limit) { return limit < 0 ? 0 : (v < 0 ? 0 : (v > limit ? limit : v)); };
  int x = clamp(state.screen_width / 2 - outer_w / 2, (back.right - back.left) - outer_w);
  int y = clamp(state.screen_height / 2 - outer_h / 2, (back.bottom - back.top) - outer_h);
  SetWindowPos(dialog, nullptr, x, y, outer_w, outer_h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void InitWizardDialog(SetupState& state, HWND dialog) {
  UiState& ui = Ui(state);
  ui.wizard = dialog;
  PlaceWizard(state, dialog);
  LOGFONTA font{};
  if (ReadLogFont(DialogFont(state), &font)) {
    font.lfHeight = Scaled(state, font.lfHeight);
    font.lfWidth = Scaled(state, font.lfWidth);
    ui.dialog_font = CreateFontIndirectA(&font);
  }
  CreatePanels(state, dialog);
  SetWindowTextA(dialog, GetText(state, group::kMessages, message::kSetupTitle));
  PostMessageA(dialog, WM_NCACTIVATE, TRUE, 0);
}

void WizardSystemCommand(SetupState& state, HWND dialog, WPARAM wp) {
  UiState& ui = Ui(state);
  switch (wp & 0xFFF0) {
    case SC_MINIMIZE:
      if (ui.background) ShowWindow(ui.background, SW_MINIMIZE);
      break;
    case SC_CLOSE:
      if (ui.button_bar)
        PostMessageA(ui.button_bar, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      else
        state.page_result = kResultCancel;
      break;
  }
}

// True when message was for one of the wizard's dialogs (keyboard
// navigation, mnemonics, Enter and Escape).
bool IsWizardMessage(SetupState& state, MSG* msg) {
  UiState& ui = Ui(state);
  HWND dialogs[] = {ui.wizard, ui.page_body, ui.button_bar, ui.header, ui.side};
  for (HWND d : dialogs)
    if (d && IsDialogMessageA(d, msg)) return true;
  return false;
}

// The installation's turn of the page loop: one item, or the finishing step
// and the jump to the finish page.
void InstallationStep(SetupState& state) {
  if (ExtractNextItem(state, kInstallActions)) return;
  if (!state.installation_running) return;  // stopped during the step
  FinishInstallation(state, kInstallActions);
  if (!state.wizard.single_page) JumpRequest(state, kPageFinish);
}

int ShowPage(SetupState& state, int page_type) {
  UiState& ui = Ui(state);
  state.wizard.page_type = page_type;
  ShowPageFrame(state, page_type);
  state.page_result = 0;
  DLGPROC procedure = PageProcedure(page_type);
  HWND body = procedure ? CreateDialogParamA(ui.instance, MAKEINTRESOURCEA(kPanelDialog), ui.wizard,
                                             procedure, 0)
                        : nullptr;
  if (body == nullptr) state.page_result = kResultCancel;
  while (state.page_result == 0) {
    DrainMessages(state);
    if (state.page_result != 0) break;
    if (state.installation_running) {
      InstallationStep(state);
      FlushProgressDisplay(state);
    }
    else
      WaitMessage();  // an open wizard waits for the user without using the processor
  }
  if (body) DestroyWindow(body);
  return state.page_result;
}

void RunSinglePage(SetupState& state) {
  ShowPage(state, state.package.single_page);
}

}  // namespace

void BindWizard(SetupState& state) { g_state = &state; }
SetupState& BoundState() { return *g_state; }

INT_PTR CALLBACK WizardDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      InitWizardDialog(state, dialog);
      return TRUE;
    case WM_COMMAND:
      // The keyboard's commands (Enter, Escape) come here. Escape does not
      // act where Cancel is disabled: the finish page stays.
      if (LOWORD(wp) == IDCANCEL && (state.wizard.button_mask & button_mask::kCancel) == 0) return TRUE;
      if (Ui(state).button_bar) PostMessageA(Ui(state).button_bar, WM_COMMAND, wp, lp);
      return TRUE;
    case WM_SYSCOMMAND: {
      UINT command = wp & 0xFFF0;
      if (command == SC_MINIMIZE || command == SC_CLOSE) WizardSystemCommand(state, dialog, wp);
      if (command == SC_CLOSE) {
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        return TRUE;
      }
      return FALSE;
    }
    case WM_DESTROY:
      ReleasePanels(state);
      if (Ui(state).dialog_font) DeleteObject(Ui(state).dialog_font);
      Ui(state).dialog_font = nullptr;
      Ui(state).wizard = nullptr;
      return FALSE;
  }
  return CommonNotify(state, dialog, message, wp, lp);
}

void DrainMessages(SetupState& state) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      Ui(state).quit_taken = true;
      StopByUser(state);
      continue;
    }
    if (IsWizardMessage(state, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void JumpRequest(SetupState& state, int page_type) {
  state.wizard.sequence_position =
      JumpPosition(PageSequence(state), state.wizard.sequence_position, page_type);
  state.page_result = kResultNext;
}

void RunWizard(SetupState& state) {
  if (state.package.preview_mode && state.package.single_page != kNormalSequence) {
    state.wizard.single_page = true;
    RunSinglePage(state);
    state.wizard.page_type = -1;
    return;
  }
  ByteView sequence = PageSequence(state);
  state.wizard.sequence_position = 0;
  for (;;) {
    uint8_t page_type = 255;
    if (!sequence.U8(static_cast<size_t>(state.wizard.sequence_position), &page_type) || page_type == 255)
      break;
    int result = ShowPage(state, page_type);
    // The windows are gone: the run ends here, rolled back when it was
    // stopped.
    if (Ui(state).quit_taken || Ui(state).wizard == nullptr) {
      if (state.install_result == kResultCancelled) RollBackInstallation(state, kInstallActions);
      break;
    }
    // An installation stopped by the user is rolled back, and the finish
    // page says that nothing was changed.
    if (page_type == kPageProgress && result == kResultCancel && state.install_result == kResultCancelled) {
      RollBackInstallation(state, kInstallActions);
      state.wizard.sequence_position =
          JumpPosition(sequence, state.wizard.sequence_position, kPageFinish);
      result = kResultNext;
    }
    bool install_allowed = (LanguageSecondFlags(state) & kInstallWithoutProgressPage) != 0 &&
                           state.install_result == 0;
    // The shown page, not the entry at the position: a jump request may
    // have moved the position away from it.
    SequenceMove move =
        MoveAfterPage(sequence, state.wizard.sequence_position, page_type, result, install_allowed);
    if (move.ended) break;
    if (move.install_here) {
      RunInstallation(state, kInstallActions);
      if (state.install_result == kResultCancelled) RollBackInstallation(state, kInstallActions);
    }
    state.wizard.sequence_position = move.position;
  }
  state.wizard.page_type = -1;
}

}  // namespace tarnix
