// What every page procedure shares: the texts of the page, the button mask,
// the focus and the messages a page leaves to its body.
#include <richedit.h>

#include "common/format_text.h"
#include "common/text.h"
#include "common/ui_state_win32.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "package/settings_block.h"
#include "wizard/markup_view_win32.h"
#include "wizard/page_sequence.h"
#include "wizard/panels_win32.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

constexpr uint32_t kFullScreen = 0x2;
constexpr uint32_t kPageTitleAsCaption = 0x20000000;
constexpr size_t kTitleCapacity = 1024;

bool FullScreen(SetupState& state) { return (SettingsFlags(state) & kFullScreen) != 0; }

void SetWindowTitles(SetupState& state, int page_type) {
  UiState& ui = Ui(state);
  const char* setup_title = GetText(state, group::kMessages, message::kSetupTitle);
  if (ui.background) SetWindowTextA(ui.background, setup_title);
  const char* page_title = PageText(state, page_type, 0);
  if (*page_title == '\0') return;
  bool title_as_caption = (LanguageSecondFlags(state) & kPageTitleAsCaption) != 0;
  if (FullScreen(state)) {
    if (ui.wizard) SetWindowTextA(ui.wizard, title_as_caption ? page_title : setup_title);
  } else if (title_as_caption && ui.background) {
    char title[kTitleCapacity + 1];
    CopyText(title, sizeof title, setup_title);
    AppendText(title, sizeof title, " - ");
    AppendText(title, sizeof title, page_title);
    SetWindowTextA(ui.background, title);
  }
}

}  // namespace

const char* PageText(const SetupState& state, int page_type, int index) {
  TextPlace place = PageTextPlace(page_type, index);
  return GetText(state, place.group, place.index);
}

void SetUpPageTexts(SetupState& state, HWND page, uint32_t mask) {
  int t = state.wizard.page_type;
  Ui(state).page_body = page;
  SetWindowTitles(state, t);
  for (int i = 0; i < 4; ++i) RenderInto(state, page, control::kText0 + i, PageText(state, t, 2 + i));
  SetButtonCaption(state, kButtonBack, 0);
  SetButtonCaption(state, kButtonNext, 1);
  SetButtonCaption(state, kButtonCancel, 2);
  SetButtonMask(state, EffectiveButtonMask(mask, t, state.wizard.single_page));
}

void BeginPage(SetupState& state, HWND page, uint32_t mask) {
  InitPageBody(state, page);
  SetUpPageTexts(state, page, mask);
}

size_t FormatMessageText(SetupState& state, char* out, size_t capacity, int index) {
  FormatText(out, capacity, GetText(state, group::kMessages, index), state.message_argument, 0);
  size_t n = 0;
  while (n < capacity && out[n] != '\0') ++n;
  return n;
}

void RenderInto(SetupState& state, HWND window, int id, const char* text, ByteView literal) {
  HWND control = window ? GetDlgItem(window, id) : nullptr;
  if (control == nullptr) return;
  RenderMarkup(state, control, text, literal);
  // A rich text box with a scroll bar wraps its lines as wide as it was
  // before the bar took its place; give it its client area again. Its
  // formatting selected the runs one by one and scrolled to the last: the
  // reader starts at the top.
  if (GetWindowLongPtrA(control, GWL_STYLE) & WS_VSCROLL) {
    RECT client;
    GetClientRect(control, &client);
    InflateRect(&client, -1, -1);
    SendMessageA(control, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&client));
    SendMessageA(control, WM_VSCROLL, SB_TOP, 0);
  }
}

void RenderText(SetupState& state, HWND window, int id, int group, int index) {
  RenderInto(state, window, id, GetText(state, group, index));
}

INT_PTR PageBodyDefault(SetupState& state, HWND page, UINT message, WPARAM wp, LPARAM lp) {
  if (message == WM_CTLCOLOREDIT || (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC))
    return PageBodyColour(state, message, reinterpret_cast<HDC>(wp));
  if (message == WM_DESTROY) {
    ReleasePageBody(state);
    return FALSE;
  }
  return CommonNotify(state, page, message, wp, lp);
}

void FocusControl(SetupState& state, HWND page, int id) {
  HWND control = GetDlgItem(page, id);
  if (control == nullptr && Ui(state).button_bar) control = GetDlgItem(Ui(state).button_bar, id);
  if (control == nullptr || !IsWindowEnabled(control)) return;
  SendMessageA(Ui(state).wizard, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

}  // namespace tarnix
