#include "run/language_dialog_win32.h"

#include <windows.h>

#include "common/install_log.h"
#include "common/log_font_win32.h"
#include "common/ui_state_win32.h"
#include "common/win32_handles.h"
#include "package/language_choice.h"
#include "package/language_texts.h"
#include "package/package_format.h"
#include "package/package_loader.h"
#include "package/settings_block.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

constexpr int kLanguageDialog = 133;
constexpr int kPromptLabel = 1000;
constexpr int kLanguageList = 1001;
constexpr int kLanguagePrompt = 36;
constexpr int kOkCaption = 37;
constexpr int kCancelCaption = 2;

struct FontTraits {
  using Handle = HFONT;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { DeleteObject(h); }
};

// The dialog's font, made from the Package's dialog font at the display's
// DPI, as the wizard makes its own (the wizard does not exist yet).
Unique<FontTraits> g_font;

BOOL CALLBACK GiveFont(HWND child, LPARAM font) {
  SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
  return TRUE;
}

// Every text goes through the system's code page, as in the wizard itself:
// the setup runs on systems without the wide-character dialog functions.
void InitLanguageDialog(SetupState& state, HWND dialog) {
  const PackageState& p = state.package;
  if (g_font) EnumChildWindows(dialog, GiveFont, reinterpret_cast<LPARAM>(g_font.get()));
  SetWindowTextA(dialog, GetText(state, group::kMessages, message::kSetupTitle));
  SetDlgItemTextA(dialog, kPromptLabel, GetText(state, group::kMessages, kLanguagePrompt));
  SetDlgItemTextA(dialog, IDOK, GetText(state, group::kMessages, kOkCaption));
  SetDlgItemTextA(dialog, IDCANCEL, GetText(state, group::kButtons, kCancelCaption));
  HWND list = GetDlgItem(dialog, kLanguageList);
  for (int i = 0; i < p.language_count; ++i) {
    const char* name = LanguageField(p.languages[i].block.view(), language::kLanguageName);
    SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
  }
  SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(state.current_language), 0);
}

// Ends with 1 + the chosen entry for OK, 0 for Cancel.
INT_PTR CALLBACK LanguageDialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitLanguageDialog(BoundState(), dialog);
      // The first window of the run: it has no owner to bring it forward.
      SetForegroundWindow(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        LRESULT chosen = SendDlgItemMessageA(dialog, kLanguageList, CB_GETCURSEL, 0, 0);
        EndDialog(dialog, chosen == CB_ERR ? 0 : 1 + chosen);
      } else if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dialog, 0);
      }
      return TRUE;
  }
  return FALSE;
}

void MakeFont(SetupState& state) {
  LOGFONTA font{};
  if (!ReadLogFont(DialogFont(state), &font)) return;
  font.lfHeight = Scaled(state, font.lfHeight);
  font.lfWidth = Scaled(state, font.lfWidth);
  g_font.reset(CreateFontIndirectA(&font));
}

}  // namespace

bool WantsLanguageDialog(const SetupState& state, bool language_given) {
  const PackageState& p = state.package;
  return p.ask_language && !language_given && !p.preview_mode && !state.switches.quiet && p.language_count > 1;
}

bool AskRunLanguage(SetupState& state) {
  MakeFont(state);
  INT_PTR r = DialogBoxParamA(Ui(state).instance, MAKEINTRESOURCEA(kLanguageDialog), nullptr,
                              LanguageDialogProc, 0);
  g_font.reset();
  if (r < 0) {
    LogLine(state, "language").Text("the language dialog could not be shown; the choice stands");
    return true;
  }
  if (r == 0) {
    LogLine(state, "language").Text("the language dialog was cancelled");
    return false;
  }
  const PackageState& p = state.package;
  int index = static_cast<int>(r - 1);
  if (index >= p.language_count) return true;
  SelectLanguage(state, index);
  ByteView block = p.languages[index].block.view();
  const char* name = LanguageField(block, language::kLanguageName);
  LogLine(state, "language")
      .Number(index)
      .Text(" ")
      .Quoted(name ? name : "")
      .Text(" (")
      .Hex(LanguageIdOfBlock(block))
      .Text("): chosen in the dialog");
  return true;
}

}  // namespace tarnix
