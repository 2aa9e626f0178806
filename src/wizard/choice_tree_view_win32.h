// A tree view over a tree of choices (components or tasks) with state
// images of its own: check boxes, a greyed checked box for a fixed node and
// option buttons for exclusive ones. The images only show the selection: a
// click on one or Space asks the page, through kChoiceToggled, to apply the
// tree's rules and show the result.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "common/choice_state.h"

namespace tarnix {

// Posted to the page with the node (wp) the user clicked or pressed Space on.
constexpr UINT kChoiceToggled = WM_APP + 41;
// Sent to the page (wp = node index) when the pointer moves onto a node.
constexpr UINT kChoicePointed = WM_APP + 42;

struct ChoiceTreeView {
  HWND window = nullptr;
  const ChoiceTree* tree = nullptr;
  HIMAGELIST images = nullptr;  // the view's state images; the view does not own them
  HTREEITEM items[kMaxChoiceNodes] = {};
};

// Fills the view with the tree's nodes, all open, showing mask.
void FillChoiceTreeView(ChoiceTreeView& view, HWND window, const ChoiceTree& tree, uint32_t mask);
void ShowChoiceMask(const ChoiceTreeView& view, uint32_t mask);
// Frees the state images; for the page's WM_DESTROY.
void ReleaseChoiceTreeView(ChoiceTreeView& view);
// The node of the selected item; -1 for none.
int SelectedNode(const ChoiceTreeView& view);
// For a page's WM_NOTIFY from the view: posts kChoiceToggled after a click
// on a state image or Space, and gives the newly selected node in
// *selected (-1: none). True when the notification was the view's.
bool ChoiceTreeNotify(const ChoiceTreeView& view, HWND page, LPARAM lp, int* selected);

}  // namespace tarnix
