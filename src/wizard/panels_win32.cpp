#include "wizard/panels_win32.h"

#include <richedit.h>

#include "common/ui_state_win32.h"
#include "common/text.h"
#include "package/language_texts.h"
#include "package/settings_block.h"
#include "wizard/decorations_win32.h"
#include "wizard/markup_view_win32.h"
#include "wizard/page_template.h"
#include "wizard/wizard_win32.h"

namespace tarnix {

namespace {

constexpr uint16_t kRichTextType = 15;
constexpr uint32_t kEditLook = 0x1;

// Brushes of the panels. The header and side brushes live from one page
// frame to the next, the body and edit brushes as long as their page body.
struct PanelBrushes {
  HBRUSH header = nullptr;
  HBRUSH side = nullptr;
  HBRUSH button_bar = nullptr;
  HBRUSH body = nullptr;
  HBRUSH edit = nullptr;
};
PanelBrushes g_brushes;

void DeleteBrush(HBRUSH* brush) {
  if (*brush) DeleteObject(*brush);
  *brush = nullptr;
}

// A brush of colour, or of the system colour when colour is unset.
HBRUSH MakeBrush(uint32_t colour, int system_colour) {
  return CreateSolidBrush(colour == kUnsetColour ? GetSysColor(system_colour) : colour);
}

TemplateHead CurrentHead(SetupState& state) {
  TemplateHead head{};
  head.body_colour = head.body_text_colour = head.edit_colour = kUnsetColour;
  head.side_colour = head.header_colour = head.header_text_colour = kUnsetColour;
  if (state.wizard.page_type >= 0) ReadTemplateHead(TemplateFor(state, state.wizard.page_type), &head);
  return head;
}

bool IsSet(uint32_t colour) { return colour != kUnsetColour; }

bool IsColourMessage(UINT message) {
  return message == WM_CTLCOLORMSGBOX || message == WM_CTLCOLORBTN || message == WM_CTLCOLORDLG ||
         message == WM_CTLCOLORSTATIC;
}

// Answers a colour message: text and background colours where set, and the
// panel's brush.
INT_PTR AnswerColour(HDC dc, uint32_t text, uint32_t background, HBRUSH brush) {
  if (brush == nullptr) return 0;
  if (IsSet(text)) SetTextColor(dc, text);
  if (IsSet(background)) SetBkColor(dc, background);
  return reinterpret_cast<INT_PTR>(brush);
}

// A disabled rich text control paints like an enabled one, and a display
// control (one that reports selection changes) never takes the caret.
LRESULT CALLBACK RichTextProc(HWND control, UINT message, WPARAM wp, LPARAM lp) {
  auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_USERDATA));
  if (previous == nullptr) return 0;
  if (message == WM_SETFOCUS) {
    LRESULT mask = CallWindowProcA(previous, control, EM_GETEVENTMASK, 0, 0);
    if (mask & ENM_SELCHANGE) return 0;
  }
  // A text to read leaves Tab, Enter and Escape to the wizard: the rich edit
  // would take them all, and tab only within its own panel. Reached by Tab,
  // it keeps its caret where it was instead of showing the whole text selected.
  if (message == WM_GETDLGCODE && (GetWindowLongPtrA(control, GWL_STYLE) & ES_READONLY))
    return CallWindowProcA(previous, control, message, wp, lp) & ~(DLGC_WANTTAB | DLGC_WANTMESSAGE | DLGC_HASSETSEL);
  if ((message == WM_PAINT || message == WM_ERASEBKGND) && !IsWindowEnabled(control)) {
    EnableWindow(control, TRUE);
    LRESULT r = CallWindowProcA(previous, control, message, wp, lp);
    EnableWindow(control, FALSE);
    if (message == WM_PAINT) ValidateRect(control, nullptr);
    return r;
  }
  return CallWindowProcA(previous, control, message, wp, lp);
}

void PrepareRichText(SetupState& state, HWND control, const ControlRecord& r, uint32_t panel_colour,
                     uint32_t edit_colour) {
  LONG_PTR previous = SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RichTextProc));
  SetWindowLongPtrA(control, GWLP_USERDATA, previous);
  bool edit_look = (r.options & kEditLook) != 0;
  if (!edit_look) {
    COLORREF back = IsSet(panel_colour) ? panel_colour : GetSysColor(COLOR_BTNFACE);
    SendMessageA(control, EM_SETBKGNDCOLOR, 0, back);
  } else if (IsSet(edit_colour)) {
    SendMessageA(control, EM_SETBKGNDCOLOR, 0, edit_colour);
  }
  bool v2 = Ui(state).rich_edit_2;
  if (v2) SendMessageA(control, EM_AUTOURLDETECT, TRUE, 0);
  LPARAM mask = (v2 ? ENM_LINK : 0) | (edit_look ? 0 : ENM_SELCHANGE);
  SendMessageA(control, EM_SETEVENTMASK, 0, mask);
}

void PaintPanel(SetupState& state, HWND panel, void (*paint)(SetupState&, HDC, int, int, ByteView)) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(panel, &ps);
  RECT client;
  GetClientRect(panel, &client);
  paint(state, dc, client.right, client.bottom, TemplateFor(state, state.wizard.page_type));
  EndPaint(panel, &ps);
}

void PaintHeader(SetupState& s, HDC dc, int w, int h, ByteView t) { PaintHeaderDecorations(s, dc, w, h, t); }
void PaintSide(SetupState& s, HDC dc, int w, int h, ByteView t) { PaintSidePanelDecorations(s, dc, w, h, t); }
void PaintBar(SetupState& s, HDC dc, int w, int h, ByteView) { PaintButtonBarDecorations(s, dc, w, h); }

// The colours a panel answers its colour messages with; both unset leave
// the message to the system.
struct PanelColours {
  uint32_t text, background;
};
PanelColours HeaderColours(SetupState& s) {
  TemplateHead head = CurrentHead(s);
  return {head.header_text_colour, head.header_colour};
}
PanelColours SideColours(SetupState& s) { return {kUnsetColour, CurrentHead(s).side_colour}; }
PanelColours BarColours(SetupState& s) { return {kUnsetColour, ButtonBarColour(s)}; }

// What tells the header, the side panel and the button bar apart.
struct PanelKind {
  PanelColours (*colours)(SetupState&);
  HBRUSH* brush;
  void (*paint)(SetupState&, HDC, int, int, ByteView);
  HWND UiState::*window;
};
const PanelKind kHeader = {HeaderColours, &g_brushes.header, PaintHeader, &UiState::header};
const PanelKind kSide = {SideColours, &g_brushes.side, PaintSide, &UiState::side};
const PanelKind kBar = {BarColours, &g_brushes.button_bar, PaintBar, &UiState::button_bar};

INT_PTR PanelProc(const PanelKind& kind, HWND panel, UINT message, WPARAM wp, LPARAM lp) {
  SetupState& state = BoundState();
  if (IsColourMessage(message)) {
    PanelColours c = kind.colours(state);
    if (!IsSet(c.text) && !IsSet(c.background)) return 0;
    return AnswerColour(reinterpret_cast<HDC>(wp), c.text, c.background, *kind.brush);
  }
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (&kind != &kBar) break;
      ButtonBarCommand(state, panel, wp, lp);
      return TRUE;
    case WM_PAINT:
      PaintPanel(state, panel, kind.paint);
      return TRUE;
    case WM_DESTROY:
      DeleteBrush(kind.brush);
      Ui(state).*kind.window = nullptr;
      return FALSE;
  }
  return CommonNotify(state, panel, message, wp, lp);
}

INT_PTR CALLBACK HeaderProc(HWND panel, UINT message, WPARAM wp, LPARAM lp) {
  return PanelProc(kHeader, panel, message, wp, lp);
}
INT_PTR CALLBACK SidePanelProc(HWND panel, UINT message, WPARAM wp, LPARAM lp) {
  return PanelProc(kSide, panel, message, wp, lp);
}
INT_PTR CALLBACK ButtonBarProc(HWND bar, UINT message, WPARAM wp, LPARAM lp) {
  return PanelProc(kBar, bar, message, wp, lp);
}

HWND CreatePanel(SetupState& state, HWND wizard, int resource, DLGPROC procedure) {
  return CreateDialogParamA(Ui(state).instance, MAKEINTRESOURCEA(resource), wizard, procedure, 0);
}

void SetCaption(SetupState& state, HWND window, int id, int index) {
  SetDlgItemTextA(window, id, GetText(state, group::kButtons, index));
}

}  // namespace

void CreatePanels(SetupState& state, HWND wizard) {
  UiState& ui = Ui(state);
  ui.header = CreatePanel(state, wizard, kHiddenPanelDialog, HeaderProc);
  ui.side = CreatePanel(state, wizard, kHiddenPanelDialog, SidePanelProc);

  g_brushes.button_bar = MakeBrush(ButtonBarColour(state), COLOR_BTNFACE);
  ui.button_bar = CreatePanel(state, wizard, kPanelDialog, ButtonBarProc);
  if (ui.button_bar == nullptr) return;
  uint32_t count = 0;
  ByteView records = ButtonRecords(state, &count);
  BuildControls(state, ui.button_bar, records, count, ButtonBarColour(state), kUnsetColour);
  SetCaption(state, ui.button_bar, control::kBack, 0);
  SetCaption(state, ui.button_bar, control::kNext, 1);
  SetCaption(state, ui.button_bar, control::kCancel, 2);
  int w = WizardWidth(state), h = WizardHeight(state), b = ButtonBarHeight(state);
  PixelRect bar = ScaleRect(PixelRect{0, h - b, w, b}, ui.dpi);
  SetWindowPos(ui.button_bar, nullptr, bar.x, bar.y, bar.width, bar.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ReleasePanels(SetupState& state) {
  DeleteBrush(&g_brushes.header);
  DeleteBrush(&g_brushes.side);
  DeleteBrush(&g_brushes.button_bar);
  ReleasePageBody(state);
}

void BuildControls(SetupState& state, HWND panel, ByteView records, uint32_t count,
                   uint32_t panel_colour, uint32_t edit_colour) {
  UiState& ui = Ui(state);
  int w = WizardWidth(state), h = WizardHeight(state), b = ButtonBarHeight(state);
  for (uint32_t i = 0; i < count; ++i) {
    ControlRecord r;
    if (!ReadControlRecord(records, i, &r)) break;
    const char* class_name = ControlClassName(r.type, ui.rich_edit_2);
    if (class_name == nullptr) continue;
    PixelRect at = ScaleRect(ControlRectangle(r, w, h, b), ui.dpi);
    HWND control = CreateWindowExA(r.ex_style, class_name, "", r.style, at.x, at.y, at.width,
                                   at.height, panel, reinterpret_cast<HMENU>(uintptr_t{r.id}),
                                   ui.instance, nullptr);
    if (control == nullptr) continue;
    if (ui.dialog_font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(ui.dialog_font), FALSE);
    if (r.type == kRichTextType) PrepareRichText(state, control, r, panel_colour, edit_colour);
  }
}

void DestroyControls(HWND panel) {
  if (panel == nullptr) return;
  while (HWND child = GetWindow(panel, GW_CHILD)) DestroyWindow(child);
}

void ShowPageFrame(SetupState& state, int page_type) {
  UiState& ui = Ui(state);
  // A page's links are registered from here on: the header's now, the
  // body's when it is set up.
  ClearLinkRegistry();
  TemplateHead head = CurrentHead(state);
  ByteView page = TemplateFor(state, page_type);
  int w = WizardWidth(state), h = WizardHeight(state), b = ButtonBarHeight(state);
  PanelLayout layout = ComputePanelLayout(w, h, b, head.side_width, head.header_height);
  layout.header = ScaleRect(layout.header, ui.dpi);
  layout.side = ScaleRect(layout.side, ui.dpi);

  DeleteBrush(&g_brushes.header);
  DestroyControls(ui.header);
  if (ui.header && head.header_height != 0) {
    g_brushes.header = MakeBrush(head.header_colour, COLOR_BTNFACE);
    uint32_t count = 0;
    ByteView records = TemplateRecords(page, true, &count);
    BuildControls(state, ui.header, records, count, head.header_colour, kUnsetColour);
    const char* title = PageText(state, page_type, 0);
    if (title[0] == '<') {
      RenderInto(state, ui.header, control::kPageTitle, title);
    } else {
      char bold[1100];
      CopyText(bold, sizeof bold, "<b>");
      AppendText(bold, sizeof bold, title);
      AppendText(bold, sizeof bold, "</b>");
      RenderInto(state, ui.header, control::kPageTitle, bold);
    }
    RenderInto(state, ui.header, control::kPageSubtitle, PageText(state, page_type, 1));
    SetWindowPos(ui.header, nullptr, layout.header.x, layout.header.y, layout.header.width,
                 layout.header.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(ui.header);
  } else if (ui.header) {
    ShowWindow(ui.header, SW_HIDE);
  }

  DeleteBrush(&g_brushes.side);
  if (ui.side && head.side_width != 0) {
    g_brushes.side = MakeBrush(head.side_colour, COLOR_BTNFACE);
    SetWindowPos(ui.side, nullptr, layout.side.x, layout.side.y, layout.side.width,
                 layout.side.height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    UpdateWindow(ui.side);
  } else if (ui.side) {
    ShowWindow(ui.side, SW_HIDE);
  }
  if (ui.header && IsWindowVisible(ui.header)) InvalidateRect(ui.header, nullptr, TRUE);
  if (ui.side && IsWindowVisible(ui.side)) InvalidateRect(ui.side, nullptr, TRUE);
}

void InitPageBody(SetupState& state, HWND page) {
  TemplateHead head = CurrentHead(state);
  DeleteBrush(&g_brushes.body);
  DeleteBrush(&g_brushes.edit);
  g_brushes.body = MakeBrush(head.body_colour, COLOR_BTNFACE);
  g_brushes.edit = MakeBrush(head.edit_colour, COLOR_WINDOW);
  Ui(state).page_body = page;
  uint32_t count = 0;
  ByteView records = TemplateRecords(TemplateFor(state, state.wizard.page_type), false, &count);
  BuildControls(state, page, records, count, head.body_colour, head.edit_colour);
  int w = WizardWidth(state), h = WizardHeight(state), b = ButtonBarHeight(state);
  PixelRect body = ScaleRect(ComputePanelLayout(w, h, b, head.side_width, head.header_height).body, Ui(state).dpi);
  SetWindowPos(page, nullptr, body.x, body.y, body.width, body.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void ReleasePageBody(SetupState& state) {
  DeleteBrush(&g_brushes.body);
  DeleteBrush(&g_brushes.edit);
  Ui(state).page_body = nullptr;
}

INT_PTR PageBodyColour(SetupState& state, UINT message, HDC dc) {
  TemplateHead head = CurrentHead(state);
  if (message == WM_CTLCOLOREDIT) {
    if (!IsSet(head.edit_colour) && !IsSet(head.body_text_colour)) return 0;
    return AnswerColour(dc, head.body_text_colour, head.edit_colour, g_brushes.edit);
  }
  if (!IsColourMessage(message)) return 0;
  if (!IsSet(head.body_colour) && !IsSet(head.body_text_colour)) return 0;
  return AnswerColour(dc, head.body_text_colour, head.body_colour, g_brushes.body);
}

uint32_t CurrentBodyTextColour(SetupState& state) { return CurrentHead(state).body_text_colour; }
uint32_t CurrentHeaderTextColour(SetupState& state) { return CurrentHead(state).header_text_colour; }

}  // namespace tarnix
