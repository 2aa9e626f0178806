#include "wizard/choice_tree_view_win32.h"

#include "common/gdi_owners_win32.h"
#include "common/system_library.h"

namespace tarnix {

namespace {

// The image list functions of the common controls the setup loaded at its
// start: looked up there, never imported, so that no comctl32.dll beside
// the setup is loaded.
template <typename Fn>
Fn CommonControlsFunction(const char* name) {
  return LookUpFunction<Fn>(GetModuleHandleA("comctl32.dll"), name);
}
using ImageListCreate = HIMAGELIST(WINAPI*)(int, int, UINT, int, int);
using ImageListAdd = int(WINAPI*)(HIMAGELIST, HBITMAP, HBITMAP);
using ImageListDestroy = BOOL(WINAPI*)(HIMAGELIST);

// State images, each kImageSize square; image 0 is no image.
enum StateImage : UINT { kBoxOff = 1, kBoxOn, kBoxFixed, kOptionOff, kOptionOn, kImageCount };
constexpr int kImageSize = 16;

// Draws the images with the system's own check boxes and option buttons.
HIMAGELIST MakeStateImages() {
  auto create = CommonControlsFunction<ImageListCreate>("ImageList_Create");
  auto add = CommonControlsFunction<ImageListAdd>("ImageList_Add");
  HIMAGELIST list = create && add ? create(kImageSize, kImageSize, ILC_COLORDDB, kImageCount, 0) : nullptr;
  if (list == nullptr) return nullptr;
  HDC screen = GetDC(nullptr);
  UniqueMemoryDc dc(CreateCompatibleDC(screen));
  UniqueBitmap bitmap(CreateCompatibleBitmap(screen, kImageSize * kImageCount, kImageSize));
  ReleaseDC(nullptr, screen);
  if (!dc || !bitmap) return list;
  {
    ScopedSelection selected(dc.get(), bitmap.get());
    RECT all = {0, 0, kImageSize * kImageCount, kImageSize};
    FillRect(dc.get(), &all, GetSysColorBrush(COLOR_WINDOW));
    constexpr UINT kLook[kImageCount] = {
        0,
        DFCS_BUTTONCHECK | DFCS_FLAT,
        DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED,
        DFCS_BUTTONCHECK | DFCS_FLAT | DFCS_CHECKED | DFCS_INACTIVE,
        DFCS_BUTTONRADIO | DFCS_FLAT,
        DFCS_BUTTONRADIO | DFCS_FLAT | DFCS_CHECKED,
    };
    for (UINT i = kBoxOff; i < kImageCount; ++i) {
      RECT r = {static_cast<LONG>(i * kImageSize + 2), 2, static_cast<LONG>(i * kImageSize + 15), 15};
      DrawFrameControl(dc.get(), &r, DFC_BUTTON, kLook[i]);
    }
  }
  add(list, bitmap.get(), nullptr);
  return list;
}

UINT ImageOf(const ChoiceNode& n, bool chosen) {
  if (n.flags & choice_flag::kFixed) return kBoxFixed;
  if (n.flags & choice_flag::kExclusive) return chosen ? kOptionOn : kOptionOff;
  return chosen ? kBoxOn : kBoxOff;
}

int NodeOfItem(HWND window, HTREEITEM handle) {
  TVITEMA item = {};
  item.mask = TVIF_PARAM;
  item.hItem = handle;
  if (handle == nullptr || !SendMessageA(window, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return -1;
  return static_cast<int>(item.lParam);
}

// The node under a point of the view's client area, and whether the point
// is on its state image.
int NodeAt(HWND window, POINT p, bool* on_image) {
  TVHITTESTINFO hit = {};
  hit.pt = p;
  SendMessageA(window, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
  *on_image = (hit.flags & TVHT_ONITEMSTATEICON) != 0;
  return (hit.flags & TVHT_ONITEM) ? NodeOfItem(window, hit.hItem) : -1;
}

// The pointer over a node tells the page, which shows its description.
LRESULT CALLBACK PointerProc(HWND window, UINT message, WPARAM wp, LPARAM lp) {
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (message == WM_MOUSEMOVE) {
    POINT p = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    bool on_image = false;
    int node = NodeAt(window, p, &on_image);
    if (node >= 0) SendMessageA(GetParent(window), kChoicePointed, static_cast<WPARAM>(node), 0);
  }
  return previous ? CallWindowProcA(previous, window, message, wp, lp) : 0;
}

}  // namespace

void FillChoiceTreeView(ChoiceTreeView& view, HWND window, const ChoiceTree& tree, uint32_t mask) {
  view.window = window;
  view.tree = &tree;
  if (window == nullptr) return;
  if (view.images == nullptr) view.images = MakeStateImages();
  SendMessageA(window, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(view.images));
  SendMessageA(window, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  for (int i = 0; i < tree.count; ++i) {
    const ChoiceNode& n = tree.nodes[i];
    TVINSERTSTRUCTA insert = {};
    insert.hParent = n.parent == kNoChoice ? TVI_ROOT : view.items[n.parent];
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM;
    insert.item.pszText = const_cast<char*>(*n.description ? n.description : n.name);
    insert.item.lParam = i;
    view.items[i] = reinterpret_cast<HTREEITEM>(
        SendMessageA(window, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
  }
  for (int i = 0; i < tree.count; ++i)
    if (view.items[i]) SendMessageA(window, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(view.items[i]));
  ShowChoiceMask(view, mask);
  if (tree.count > 0 && view.items[0])
    SendMessageA(window, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(view.items[0]));
  if (GetWindowLongPtrA(window, GWLP_USERDATA) == 0) {
    LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PointerProc));
    SetWindowLongPtrA(window, GWLP_USERDATA, previous);
  }
}

void ShowChoiceMask(const ChoiceTreeView& view, uint32_t mask) {
  if (view.window == nullptr || view.tree == nullptr) return;
  for (int i = 0; i < view.tree->count; ++i) {
    if (view.items[i] == nullptr) continue;
    TVITEMA item = {};
    item.mask = TVIF_STATE;
    item.hItem = view.items[i];
    item.stateMask = TVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(ImageOf(view.tree->nodes[i], ((mask >> i) & 1) != 0));
    SendMessageA(view.window, TVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
  }
}

void ReleaseChoiceTreeView(ChoiceTreeView& view) {
  auto destroy = CommonControlsFunction<ImageListDestroy>("ImageList_Destroy");
  if (view.images && destroy) destroy(view.images);
  view = ChoiceTreeView();
}

int SelectedNode(const ChoiceTreeView& view) {
  if (view.window == nullptr) return -1;
  return NodeOfItem(view.window,
                    reinterpret_cast<HTREEITEM>(SendMessageA(view.window, TVM_GETNEXTITEM, TVGN_CARET, 0)));
}

bool ChoiceTreeNotify(const ChoiceTreeView& view, HWND page, LPARAM lp, int* selected) {
  auto* header = reinterpret_cast<NMHDR*>(lp);
  if (view.window == nullptr || header == nullptr || header->hwndFrom != view.window) return false;
  *selected = -1;
  switch (header->code) {
    case NM_CLICK: {
      POINT p = {};
      GetCursorPos(&p);
      ScreenToClient(view.window, &p);
      bool on_image = false;
      int node = NodeAt(view.window, p, &on_image);
      if (node >= 0 && on_image) PostMessageA(page, kChoiceToggled, static_cast<WPARAM>(node), 0);
      break;
    }
    case TVN_KEYDOWN:
      if (reinterpret_cast<NMTVKEYDOWN*>(lp)->wVKey == VK_SPACE) {
        int node = SelectedNode(view);
        if (node >= 0) PostMessageA(page, kChoiceToggled, static_cast<WPARAM>(node), 0);
      }
      break;
    case TVN_SELCHANGEDA:
    case TVN_SELCHANGEDW:
      *selected = SelectedNode(view);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace tarnix
