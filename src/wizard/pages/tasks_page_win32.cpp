// The tasks page: check boxes, and options of which one is chosen, for what
// the installation does besides the files (shortcuts, launches).
#include "engine/choice_rules.h"
#include "wizard/choice_tree_view_win32.h"
#include "wizard/pages/page_procedures.h"
#include "wizard/page_sequence.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

ChoiceTreeView g_view;

}  // namespace

INT_PTR CALLBACK TasksPageProc(HWND page, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  ChoiceState& c = *state.choices;
  switch (message) {
    case WM_INITDIALOG:
      BeginPage(state, page, button_mask::kBack | button_mask::kNext | button_mask::kCancel);
      FillChoiceTreeView(g_view, GetDlgItem(page, control::kChoiceTree), c.catalog.tasks, c.tasks);
      FocusControl(state, page, control::kChoiceTree);
      return FALSE;
    case WM_NOTIFY: {
      int selected = -1;
      if (!ChoiceTreeNotify(g_view, page, lp, &selected)) break;
      return TRUE;
    }
    case kChoiceToggled: {
      c.tasks = ToggleNode(c.catalog.tasks, c.tasks, static_cast<int>(wp));
      ShowChoiceMask(g_view, c.tasks);
      return TRUE;
    }
    case kChoicePointed:
      return TRUE;
    case WM_DESTROY:
      ReleaseChoiceTreeView(g_view);
      break;
  }
  return PageBodyDefault(state, page, message, wp, lp);
}

}  // namespace tarnix
