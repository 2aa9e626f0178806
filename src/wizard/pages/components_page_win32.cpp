// The components page: a tree of check boxes, the setup types, the
// description of the component pointed at and the room the choice needs.
#include "common/format_text.h"
#include "common/text.h"
#include "engine/choice_rules.h"
#include "engine/choice_summary.h"
#include "engine/installation.h"
#include "package/language_texts.h"
#include "wizard/choice_tree_view_win32.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

ChoiceTreeView g_view;

const char* ChoiceText(SetupState& state, int index) { return GetText(state, choice_text::kGroup, index); }

void ShowSpace(SetupState& state, HWND page) {
  uint32_t cluster_kib = 4;
  GetFreeSpaceKiB(state.install_folder, &cluster_kib);
  char size[32];
  FormatSize(size, sizeof size, ComponentBytes(state, state.choices->components, uint64_t{cluster_kib} * 1024));
  char text[512];
  FormatText(text, sizeof text, ChoiceText(state, choice_text::kSpaceNeeded), size, 0);
  RenderInto(state, page, control::kChoiceSpace, text);
}

void Describe(SetupState& state, HWND page, int node) {
  const ChoiceTree& tree = state.choices->catalog.components;
  if (node < 0 || node >= tree.count) {
    RenderInto(state, page, control::kChoiceDescription, ChoiceText(state, choice_text::kNoDescription));
    return;
  }
  const ChoiceNode& n = tree.nodes[node];
  char text[1024], size[32], line[256];
  CopyText(text, sizeof text, *n.description ? n.description : n.name);
  FormatSize(size, sizeof size, n.size);
  FormatText(line, sizeof line, ChoiceText(state, choice_text::kComponentSize), size, 0);
  AppendText(text, sizeof text, "\n\n");
  AppendText(text, sizeof text, line);
  SetDlgItemTextA(page, control::kChoiceDescription, text);
}

// The type list shows the type the choice matches, or the custom entry
// after the types.
void ShowType(SetupState& state, HWND page) {
  const ChoiceCatalog& k = state.choices->catalog;
  int t = MatchingType(k, state.choices->components);
  SendDlgItemMessageA(page, control::kSetupTypes, CB_SETCURSEL, t < 0 ? k.type_count : t, 0);
}

void FillTypes(SetupState& state, HWND page) {
  const ChoiceCatalog& k = state.choices->catalog;
  if (k.type_count == 0) {
    ShowWindow(GetDlgItem(page, control::kSetupTypes), SW_HIDE);
    ShowWindow(GetDlgItem(page, control::kSetupTypeLabel), SW_HIDE);
    return;
  }
  SetDlgItemTextA(page, control::kSetupTypeLabel, ChoiceText(state, choice_text::kTypeLabel));
  for (int t = 0; t < k.type_count; ++t) {
    const SetupType& type = k.types[t];
    SendDlgItemMessageA(page, control::kSetupTypes, CB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(*type.description ? type.description : type.name));
  }
  SendDlgItemMessageA(page, control::kSetupTypes, CB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(ChoiceText(state, choice_text::kCustomType)));
  ShowType(state, page);
}

void ShowChoice(SetupState& state, HWND page) {
  ShowChoiceMask(g_view, state.choices->components);
  ShowType(state, page);
  ShowSpace(state, page);
}

void SetUpComponentsPage(SetupState& state, HWND page) {
  ChoiceState& c = *state.choices;
  FillChoiceTreeView(g_view, GetDlgItem(page, control::kChoiceTree), c.catalog.components, c.components);
  SetDlgItemTextA(page, control::kDescriptionFrame, ChoiceText(state, choice_text::kDescriptionHeading));
  FillTypes(state, page);
  Describe(state, page, SelectedNode(g_view));  // the node that has the focus
  ShowSpace(state, page);
  FocusControl(state, page, control::kChoiceTree);
}

void TypeChosen(SetupState& state, HWND page) {
  int t = static_cast<int>(SendDlgItemMessageA(page, control::kSetupTypes, CB_GETCURSEL, 0, 0));
  if (t >= 0 && t < state.choices->catalog.type_count) state.choices->components = TypeChoice(state.choices->catalog, t);
  ShowChoice(state, page);
}

// With the folder already approved, the room is checked again for the new
// choice. False keeps the page.
bool RoomForChoice(SetupState& state) {
  if (!state.install.folder_approved || state.wizard.single_page || !CheckDiskSpace(state)) return true;
  const char* question = GetText(state, group::kMessages, message::kLowDiskSpace);
  return ShowMessage(state, question, kMbQuestion) == kIdYes;
}

}  // namespace

INT_PTR CALLBACK ComponentsPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  switch (message) {
    case WM_INITDIALOG:
      BeginPage(state, page, button_mask::kBack | button_mask::kNext | button_mask::kCancel);
      SetUpComponentsPage(state, page);
      return FALSE;
    case WM_NOTIFY: {
      int selected = -1;
      if (!ChoiceTreeNotify(g_view, page, lp, &selected)) break;
      if (selected >= 0) Describe(state, page, selected);
      return TRUE;
    }
    case kChoiceToggled: {
      state.choices->components =
          ToggleNode(state.choices->catalog.components, state.choices->components, static_cast<int>(wp));
      ShowChoice(state, page);
      return TRUE;
    }
    case kChoicePointed:
      Describe(state, page, static_cast<int>(wp));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == control::kSetupTypes && HIWORD(wp) == CBN_SELCHANGE) {
        TypeChosen(state, page);
        return MarkHandled(page);
      }
      if (LOWORD(wp) == control::kNext && HIWORD(wp) == BN_CLICKED && !RoomForChoice(state)) return MarkHandled(page);
      return FALSE;
    case WM_DESTROY:
      ReleaseChoiceTreeView(g_view);
      break;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
