// The ready page: where the product goes, and the last word before copying.
#include "common/format_text.h"
#include "common/text.h"
#include "engine/choice_summary.h"
#include "engine/path_ops.h"
#include "package/language_texts.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

constexpr int kReadyPage = 4;
constexpr size_t kSummaryCapacity = 4096;

void ShowSummary(SetupState& state, HWND page) {
  char folder[kPathCapacity];
  CopyText(folder, sizeof folder, state.install_folder);
  RemoveTrailingBackslash(folder);
  char summary[kSummaryCapacity];
  uint8_t literal[kSummaryCapacity / 8] = {};
  // The folder and the names are the user's and the manifest's: no markup.
  FormatText(summary, sizeof summary, GetText(state, kReadyPage, 3), folder, 0, literal);
  AppendChoiceSummary(state, summary, sizeof summary, literal);
  RenderInto(state, page, control::kText1, summary, ByteView{literal, sizeof literal});
}

// False when the user wants to keep read-only files and stay.
bool MayOverwriteReadOnly(SetupState& state) {
  if (!state.install.read_only_targets) return true;
  const char* question = GetText(state, group::kMessages, message::kOverwriteReadOnly);
  return *question == '\0' || ShowMessage(state, question, kMbQuestion) == kIdYes;
}

}  // namespace

INT_PTR CALLBACK ReadyPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      BeginPage(state, page, button_mask::kBack | button_mask::kNext | button_mask::kCancel);
      ShowSummary(state, page);
      SetButtonCaption(state, kButtonNext, 3);
      FocusControl(state, page, control::kNext);
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wp) == control::kNext && HIWORD(wp) == BN_CLICKED && !MayOverwriteReadOnly(state))
        return MarkHandled(page);
      return FALSE;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
