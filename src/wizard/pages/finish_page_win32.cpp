// The finish page: the result of the run, and what may be opened or
// started now that the product is installed.
#include <cstring>

#include "actions/actions.h"
#include "common/format_text.h"
#include "common/text.h"
#include "package/file_list.h"
#include "engine/install_result.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "wizard/page_sequence.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

constexpr int kFinishCaption = 4;  // group 8: the finish page's Next
constexpr size_t kReasonCapacity = 1024;

bool AnyItemNotPlaced(SetupState& state) {
  FileItem it = FirstFileItem(state);
  for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it))
    if (it.status() == item::kOutcomeNotPlaced) return true;
  return false;
}

RECT ChildRect(HWND page, int id) {
  RECT r = {};
  HWND child = GetDlgItem(page, id);
  if (child == nullptr) return r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void AppendHex4(char* out, size_t capacity, uint32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  char digits[5] = {};
  for (int i = 0; i < 4; ++i) digits[i] = kDigits[(value >> (12 - 4 * i)) & 0xF];
  AppendText(out, capacity, digits);
}

// Why the installation failed, in the words of group 7.
void BuildReason(SetupState& state, char* reason, size_t capacity) {
  char message_text[kReasonCapacity];
  FormatMessageText(state, message_text, sizeof message_text, state.install_result);
  reason[0] = '\0';
  if (state.install_result == kResultInvalidData) {
    AppendText(reason, capacity, state.message_argument);
    if (state.message_argument[0] != '\0') AppendText(reason, capacity, ": ");
    AppendText(reason, capacity, message_text);
    if (state.stream.decoder_status != 0) {
      AppendText(reason, capacity, " (error ");
      AppendHex4(reason, capacity, state.stream.decoder_status);
      AppendText(reason, capacity, ")");
    }
  } else {
    // Texts 5 and 11 are the folder page's too, with its advice or question
    // after a blank line: the finish page takes no answer and offers no
    // folder, so it shows what comes before.
    if (state.install_result == kResultLowSpace || state.install_result == kResultBadFolder)
      if (char* question = std::strstr(message_text, "\n\n")) *question = '\0';
    AppendText(reason, capacity, message_text);
  }
}

void ShowFailure(SetupState& state, HWND page) {
  RECT text = ChildRect(page, control::kText0), below = ChildRect(page, control::kText2);
  ShowWindow(GetDlgItem(page, control::kText1), SW_HIDE);
  ShowWindow(GetDlgItem(page, control::kText2), SW_HIDE);
  if (HWND first = GetDlgItem(page, control::kText0))
    SetWindowPos(first, nullptr, 0, 0, text.right - text.left, below.bottom - text.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // What the rollback did follows the reason; a Package without those texts
  // says nothing of it.
  int outcome = state.install.rollback == RollbackOutcome::kComplete     ? message::kNothingChanged
                : state.install.rollback == RollbackOutcome::kIncomplete ? message::kRollbackIncomplete
                                                                         : -1;
  const char* after = outcome < 0 ? "" : GetText(state, group::kMessages, outcome);
  // Without an uninstaller left there is none to run for what stays.
  if (outcome == message::kRollbackIncomplete && !state.install.uninstaller_left) {
    const char* told = GetText(state, group::kMessages, message::kLeftWithoutUninstaller);
    if (*told != '\0') after = told;
  }
  char reason[2 * kReasonCapacity], text_out[3 * kReasonCapacity];
  if (state.install_result == kResultCancelled)
    CopyText(reason, sizeof reason, GetText(state, group::kMessages, message::kNotCompleted));
  else
    BuildReason(state, reason, sizeof reason);
  if (*after != '\0') {
    AppendText(reason, sizeof reason, "\n\n");
    AppendText(reason, sizeof reason, after);
  }
  if (state.install_result == kResultCancelled)
    CopyText(text_out, sizeof text_out, reason);
  else
    FormatText(text_out, sizeof text_out, GetText(state, kPageFinish, 5), reason, 0);
  RenderInto(state, page, control::kText0, text_out);
  state.aborted = true;
}

void ShowLaunchOptions(SetupState& state, HWND page) {
  uint16_t flags = LanguageFirstFlags(state);
  HWND documents = GetDlgItem(page, control::kDocuments), launch = GetDlgItem(page, control::kLaunch);
  bool documents_shown = false;
  const char* documents_caption = GetText(state, kPageFinish, 6);
  if ((flags & language::kOfferDocuments) && *documents_caption && documents) {
    SetWindowTextA(documents, documents_caption);
    ShowWindow(documents, SW_SHOW);
    documents_shown = true;
  }
  const char* launch_caption = GetText(state, kPageFinish, 7);
  if (!state.restart_pending && (flags & language::kOfferLaunch) && *launch_caption && launch) {
    SetWindowTextA(launch, launch_caption);
    ShowWindow(launch, SW_SHOW);
    if (!documents_shown && *GetText(state, kPageFinish, 3) == '\0') {
      RECT at = ChildRect(page, control::kDocuments), own = ChildRect(page, control::kLaunch);
      if (documents) SetWindowPos(launch, nullptr, own.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      RenderText(state, page, control::kText1, kPageFinish, 4);
      RenderInto(state, page, control::kText2, "");
    }
  }
  RunItems(state, 2, LaunchSelection::kAll, LaunchPhase::kNormal);
}

void SetUpFinishPage(SetupState& state, HWND page) {
  if (*GetText(state, kPageFinish, 9) != '\0') state.restart_pending = true;
  if (state.install_result != 0) state.restart_pending = false;
  BeginPage(state, page, button_mask::kNext | button_mask::kCancelWithoutQuestion);
  const char* finish = GetText(state, group::kButtons, kFinishCaption);
  if (*finish) SetButtonCaption(state, kButtonNext, kFinishCaption);
  RenderInto(state, page, control::kText3, "");
  ShowWindow(GetDlgItem(page, control::kDocuments), SW_HIDE);
  SendDlgItemMessageA(page, control::kLaunch, BM_SETCHECK, state.switches.launch_choice ? BST_CHECKED : BST_UNCHECKED, 0);
  ShowWindow(GetDlgItem(page, control::kLaunch), SW_HIDE);
  if (state.install_result == 0 && AnyItemNotPlaced(state)) state.install_result = kResultNotPlaced;
  if (state.install_result != 0)
    ShowFailure(state, page);
  else
    ShowLaunchOptions(state, page);
  FocusControl(state, page, control::kNext);
}

}  // namespace

INT_PTR CALLBACK FinishPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      SetUpFinishPage(state, page);
      return FALSE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case control::kNext:
        case control::kCancel:
          if (HIWORD(wp) != BN_CLICKED) return FALSE;
          state.page_result = kResultCancel;
          return MarkHandled(page);
        case control::kDocuments:
          if (HIWORD(wp) != BN_CLICKED) return FALSE;
          RunItems(state, 4, LaunchSelection::kDocumentsOnly, LaunchPhase::kNormal);
          return MarkHandled(page);
        case control::kLaunch:
          state.switches.launch_choice = SendDlgItemMessageA(page, control::kLaunch, BM_GETCHECK, 0, 0) == BST_CHECKED;
          return FALSE;
      }
      return FALSE;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
