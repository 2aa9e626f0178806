// The folder page: where the product goes, how much room it needs and how
// much there is.
#include <cstring>

#include "common/format_text.h"
#include "common/text.h"
#include "engine/choice_rules.h"
#include "engine/disk_space.h"
#include "package/file_list.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "wizard/folder_browser_win32.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

constexpr int kFolderPage = 3;
constexpr int kFolderDeclined = -1;

// The install folder as the edit box shows it: without its trailing
// backslash, except for a drive root.
void ShowFolder(SetupState& state, HWND page) {
  char shown[kPathCapacity];
  CopyText(shown, sizeof shown, state.install_folder);
  RemoveTrailingBackslash(shown);
  SetDlgItemTextA(page, control::kFolderEdit, shown);
}

void ReadFolder(SetupState& state, HWND page) {
  char typed[kPathCapacity] = {};
  GetDlgItemTextA(page, control::kFolderEdit, typed, sizeof typed);
  CopyText(state.install_folder, sizeof state.install_folder, typed);
}

// The folders an earlier Next made for another folder (the user went back
// and typed a new one) go, empty as they are; those on the way to this one
// stay. Before the installation the journal holds nothing else.
void ForgetOtherFolders(SetupState& state) {
  const ChangeJournal& journal = state.install.journal;
  const char* folder = state.install_folder;  // with its trailing backslash
  for (uint32_t i = journal.count(); i-- > 0;) {
    ChangeRecord r = journal.At(i);
    size_t n = std::strlen(r.a);
    if (r.kind == Change::kFolderMade && !(EqualsNoCaseN(folder, r.a, n) && folder[n] == '\\'))
      RemoveDirectoryA(r.a);
  }
}

uint64_t MebibytesRoundedUp(uint64_t bytes) { return (bytes + (1u << 20) - 1) >> 20; }

void RenderFigure(SetupState& state, HWND page, int id, uint64_t mebibytes) {
  char text[256];
  FormatText(text, sizeof text, GetText(state, kFolderPage, 8), "", static_cast<long>(mebibytes));
  RenderInto(state, page, id, text);
}

// The free space on the folder's drive and the room all items take.
void ShowSpaceFigures(SetupState& state, HWND page) {
  uint32_t cluster_kib = 1;
  uint32_t free_kib = GetFreeSpaceKiB(state.install_folder, &cluster_kib);
  if (free_kib == kFreeSpaceUnknown) free_kib = 0;
  RenderFigure(state, page, control::kSpaceAvailable, (uint64_t{free_kib} + 1023) / 1024);
  uint64_t cluster = uint64_t{cluster_kib} * 1024;
  uint64_t sum = ComponentBytes(state, ChosenComponents(state), cluster);
  RenderFigure(state, page, control::kSpaceRequired, MebibytesRoundedUp(sum));
}

void SetUpFolderPage(SetupState& state, HWND page) {
  ShowFolder(state, page);
  state.install.folder_approved = false;
  RenderText(state, page, control::kSpaceRequiredLabel, kFolderPage, 6);
  RenderText(state, page, control::kSpaceAvailableLabel, kFolderPage, 7);
  ShowSpaceFigures(state, page);
  SetDlgItemTextA(page, control::kBrowse, "...");
  if ((LanguageFirstFlags(state) & language::kFolderChangeable) == 0) {
    SendDlgItemMessageA(page, control::kFolderEdit, EM_SETREADONLY, TRUE, 0);
    EnableWindow(GetDlgItem(page, control::kBrowse), FALSE);
    FocusControl(state, page, control::kNext);
  } else {
    FocusControl(state, page, state.install_folder[0] == '\0' ? control::kFolderEdit : control::kNext);
  }
}

void Browse(SetupState& state, HWND page) {
  ReadFolder(state, page);
  CopyText(state.scratch_path, sizeof state.scratch_path, state.install_folder);
  if (!BrowseForFolder(state, page, state.scratch_path)) return;
  CopyText(state.install_folder, sizeof state.install_folder, state.scratch_path);
  ShowFolder(state, page);
}

// Next: the folder must be valid and, unless the user accepts the risk,
// have room. False keeps the page.
bool ApproveFolder(SetupState& state, HWND page) {
  ReadFolder(state, page);
  int v = ValidateInstallFolder(state);
  if (v == kFolderDeclined) return false;
  if (v != 0) {
    char text[1024];
    FormatMessageText(state, text, sizeof text, v);
    ShowMessage(state, text, kMbNotice);
    return false;
  }
  ForgetOtherFolders(state);
  RenderText(state, page, control::kText1, group::kMessages, message::kCheckingFolder);
  RenderInto(state, page, control::kText2, "");
  RenderInto(state, page, control::kText3, "");
  bool too_little_room = CheckDiskSpace(state);
  for (int i = 0; i < 3; ++i) RenderText(state, page, control::kText1 + i, kFolderPage, 3 + i);
  if (too_little_room) {
    const char* question = GetText(state, group::kMessages, message::kLowDiskSpace);
    if (ShowMessage(state, question, kMbQuestion) != kIdYes) return false;
  }
  state.install.folder_approved = true;
  return true;
}

}  // namespace

INT_PTR CALLBACK FolderPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      BeginPage(state, page, button_mask::kBack | button_mask::kNext | button_mask::kCancel);
      SetUpFolderPage(state, page);
      return FALSE;
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (id == control::kFolderEdit) {  // whatever the box reports
        ReadFolder(state, page);
        ShowSpaceFigures(state, page);
        return FALSE;
      }
      if (id == control::kBrowse && HIWORD(wp) == BN_CLICKED) {
        Browse(state, page);
        return MarkHandled(page);
      }
      if (id == control::kNext && !state.wizard.single_page && !ApproveFolder(state, page))
        return MarkHandled(page);
      return FALSE;
    }
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
