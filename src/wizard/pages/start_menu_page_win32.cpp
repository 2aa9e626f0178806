// The Start-menu page: the folder below Programs for the shortcuts, typed or
// picked from the folders that are there, or none at all.
#include "actions/shortcut_folder.h"
#include "common/path_variables.h"
#include "common/text.h"
#include "common/win32_handles.h"
#include "engine/choice_rules.h"
#include "engine/choice_summary.h"
#include "engine/path_ops.h"
#include "package/language_texts.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

// The folders below the Programs folder the shortcuts go to, to pick from.
void ListProgramFolders(SetupState& state, HWND page) {
  char pattern[kPathCapacity] = {};
  if (!GetShortcutFolderPath(state, pattern, csidl::kPrograms)) return;
  AddTrailingBackslash(pattern, sizeof pattern);
  if (!AppendText(pattern, sizeof pattern, "*")) return;
  WIN32_FIND_DATAA data;
  UniqueFind find(FindFirstFileA(pattern, &data));
  if (!find) return;
  do {
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || data.cFileName[0] == '.') continue;
    SendDlgItemMessageA(page, control::kGroupList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(data.cFileName));
  } while (FindNextFileA(find.get(), &data));
}

void EnableFolderControls(HWND page, bool enable) {
  EnableWindow(GetDlgItem(page, control::kGroupEdit), enable);
  EnableWindow(GetDlgItem(page, control::kGroupList), enable);
}

void SetUpStartMenuPage(SetupState& state, HWND page) {
  ChoiceState& c = *state.choices;
  SendDlgItemMessageA(page, control::kGroupEdit, EM_LIMITTEXT, 200, 0);
  SetDlgItemTextA(page, control::kGroupEdit, c.group);
  ListProgramFolders(state, page);
  SetDlgItemTextA(page, control::kNoGroup, GetText(state, choice_text::kGroup, choice_text::kNoGroupBox));
  // The messages CheckDlgButton and IsDlgButtonChecked send, without importing them.
  SendDlgItemMessageA(page, control::kNoGroup, BM_SETCHECK, c.no_group ? BST_CHECKED : BST_UNCHECKED, 0);
  EnableFolderControls(page, !c.no_group);
  FocusControl(state, page, c.no_group ? control::kNoGroup : control::kGroupEdit);
}

void TakeListedFolder(HWND page) {
  HWND list = GetDlgItem(page, control::kGroupList);
  LRESULT i = SendMessageA(list, LB_GETCURSEL, 0, 0);
  if (i == LB_ERR || SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= static_cast<LRESULT>(kPathCapacity)) return;
  char name[kPathCapacity] = {};
  SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
  SetDlgItemTextA(page, control::kGroupEdit, name);
}

// Next: the folder must be a name below Programs. False keeps the page.
bool ApproveGroup(SetupState& state, HWND page) {
  ChoiceState& c = *state.choices;
  c.no_group = SendDlgItemMessageA(page, control::kNoGroup, BM_GETCHECK, 0, 0) == BST_CHECKED;
  if (c.no_group) return true;
  char typed[kPathCapacity] = {};
  GetDlgItemTextA(page, control::kGroupEdit, typed, sizeof typed);
  if (!IsValidGroupName(typed)) {
    ShowMessage(state, GetText(state, choice_text::kGroup, choice_text::kBadGroupName), kMbNotice);
    return false;
  }
  CopyText(c.group, sizeof c.group, typed);
  return true;
}

}  // namespace

INT_PTR CALLBACK StartMenuPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      BeginPage(state, page, button_mask::kBack | button_mask::kNext | button_mask::kCancel);
      SetUpStartMenuPage(state, page);
      return FALSE;
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (id == control::kGroupList && HIWORD(wp) == LBN_SELCHANGE) {
        TakeListedFolder(page);
        return MarkHandled(page);
      }
      if (id == control::kNoGroup && HIWORD(wp) == BN_CLICKED) {
        EnableFolderControls(page, SendDlgItemMessageA(page, control::kNoGroup, BM_GETCHECK, 0, 0) != BST_CHECKED);
        return MarkHandled(page);
      }
      if (id == control::kNext && HIWORD(wp) == BN_CLICKED && !state.wizard.single_page &&
          !ApproveGroup(state, page))
        return MarkHandled(page);
      return FALSE;
    }
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
