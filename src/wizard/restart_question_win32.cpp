#include "wizard/restart_question_win32.h"

#include "package/language_texts.h"
#include "wizard/markup_view_win32.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

constexpr int kRestartButtonCaption = 6;
constexpr int kNotNowCaption = 2;
constexpr int kRestartText = 8;
constexpr int kQuestionText = 1000;

BOOL CALLBACK GiveFont(HWND child, LPARAM font) {
  SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  return TRUE;
}

void InitRestartQuestion(SetupState& state, HWND dialog) {
  if (HFONT font = Ui(state).dialog_font) EnumChildWindows(dialog, GiveFont, reinterpret_cast<LPARAM>(font));
  SetWindowTextA(dialog, GetText(state, group::kMessages, message::kSetupTitle));
  SetDlgItemTextA(dialog, IDOK, GetText(state, group::kButtons, kRestartButtonCaption));
  SetDlgItemTextA(dialog, IDCANCEL, GetText(state, group::kButtons, kNotNowCaption));
  RenderText(state, dialog, kQuestionText, kPageFinish, kRestartText);
}

INT_PTR CALLBACK RestartQuestionProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      InitRestartQuestion(state, dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dialog, LOWORD(wp));
      return TRUE;
  }
  return CommonNotify(state, dialog, message, wp, lp);
}

}  // namespace

int AskRestart(SetupState& state, HWND owner) {
  INT_PTR r = DialogBoxParamA(Ui(state).instance, MAKEINTRESOURCEA(kRestartDialog), owner,
                              RestartQuestionProc, 0);
  return r == IDOK ? IDOK : IDCANCEL;
}

}  // namespace tarnix
