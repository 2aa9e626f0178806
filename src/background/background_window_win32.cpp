#include "background/background_window_win32.h"

#include <cstring>

#include "background/gradient.h"
#include "background/picture_placement.h"
#include "common/gdi_owners_win32.h"
#include "common/log_font_win32.h"
#include "common/ui_state_win32.h"
#include "package/language_texts.h"
#include "package/settings_block.h"

namespace tarnix {

namespace {

constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr int kPageResultCancel = 2;
constexpr int kTitleEdge = 14, kShadowOffset = 4;

static_assert(sizeof(LOGFONTA) == kLogFontSize, "LOGFONTA is the 60 bytes of the Package");

HINSTANCE InstanceOf(SetupState& s) {
  HINSTANCE instance = Ui(s).instance;
  return instance ? instance : GetModuleHandleA(nullptr);
}

SetupState* StateOf(HWND window) {
  return reinterpret_cast<SetupState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

int DisplayBits(HDC dc) { return GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL); }

void FillSolid(HDC dc, const RECT& r, COLORREF colour) {
  UniqueBrush brush(CreateSolidBrush(colour));
  if (brush) FillRect(dc, &r, brush.get());
}

// One-pixel rows, a new brush only where the colour changes: for palette
// displays, where a dithered pattern would be mapped to the palette badly,
// and for NT 4.0.
void FillGradientByRows(HDC dc, const RECT& paint, uint32_t top, uint32_t bottom, int32_t height) {
  UniqueBrush brush;
  uint32_t brush_colour = 0;
  for (int32_t y = paint.top; y <= paint.bottom; ++y) {
    uint32_t c = GradientRowColour(top, bottom, y, height);
    if (!brush || c != brush_colour) {
      brush.reset(CreateSolidBrush(c));
      brush_colour = c;
    }
    RECT row{paint.left, y, paint.right, y + 1};
    if (brush) FillRect(dc, &row, brush.get());
  }
}

// Bands of eight rows over the whole client width, each with a pattern
// brush that dithers the colours of eight rows eight apart.
void FillGradientByBands(HDC dc, const RECT& client, uint32_t top, uint32_t bottom) {
  int32_t height = client.bottom;
  UniqueGlobal pattern(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kPatternDibSize));
  if (!pattern) return;
  for (int32_t y0 = 0; y0 < height; y0 += kBandRows) {
    uint32_t colours[kBandRows];
    BandColours(top, bottom, y0, height, colours);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(pattern.get()));
    if (!bytes) return;
    BuildBandPattern(colours, bytes);
    GlobalUnlock(pattern.get());
    UniqueBrush brush(CreateDIBPatternBrush(pattern.get(), DIB_RGB_COLORS));
    RECT band{0, y0, client.right, y0 + kBandRows};
    if (brush) FillRect(dc, &band, brush.get());
  }
}

void FillBackground(SetupState& s, HDC dc, const RECT& paint, const RECT& client, bool by_rows) {
  uint32_t top = BackgroundColour(s);
  if (!(SettingsFlags(s) & window_flags::kGradient)) {
    FillSolid(dc, paint, top);
    return;
  }
  uint32_t bottom = GradientColour(s);
  if (by_rows)
    FillGradientByRows(dc, paint, top, bottom, client.bottom);
  else
    FillGradientByBands(dc, client, top, bottom);
}

void CopyDib(HDC dc, const DibView& dib, int x, int y, int width, int height) {
  StretchDIBits(dc, x, y, width, height, 0, 0, dib.width, dib.height, dib.bits,
                reinterpret_cast<const BITMAPINFO*>(dib.info), DIB_RGB_COLORS, SRCCOPY);
}

void DrawPicture(SetupState& s, HDC dc, const DibView& picture, const RECT& client) {
  if (!picture.valid()) return;
  uint32_t flags = SettingsFlags(s);
  ClientArea area{client.left, client.top, client.right, client.bottom};
  switch (PictureLayoutFor(flags)) {
    case PictureLayout::kTile: {
      TileCounts t = TileCountsFor(area, picture.width, picture.height);
      for (int32_t r = 0; r < t.rows; ++r)
        for (int32_t c = 0; c < t.columns; ++c)
          CopyDib(dc, picture, client.left + c * picture.width, client.top + r * picture.height,
                  picture.width, picture.height);
      break;
    }
    case PictureLayout::kStretch: {
      int width = client.right - client.left, height = client.bottom - client.top;
      if (!StretchChangesSize(area, picture.width, picture.height)) {
        CopyDib(dc, picture, client.left, client.top, width, height);
        break;
      }
      int previous_mode = SetStretchBltMode(dc, HALFTONE);
      POINT previous_origin{};
      SetBrushOrgEx(dc, 0, 0, &previous_origin);
      CopyDib(dc, picture, client.left, client.top, width, height);
      SetBrushOrgEx(dc, previous_origin.x, previous_origin.y, nullptr);
      if (previous_mode) SetStretchBltMode(dc, previous_mode);
      break;
    }
    case PictureLayout::kSingle: {
      PicturePosition p = SinglePicturePosition(flags, area, picture.width, picture.height);
      CopyDib(dc, picture, p.x, p.y, picture.width, picture.height);
      break;
    }
  }
}

void DrawTitle(SetupState& s, HDC dc) {
  ByteView title = s.package.title.view();
  if (title.TextLength(0) <= 0 || !HasBackgroundSettings(s)) return;
  UniqueFont font;
  LOGFONTA lf;
  if (ReadLogFont(TitleFont(s), &lf)) {
    lf.lfHeight = Scaled(s, lf.lfHeight);
    lf.lfWidth = Scaled(s, lf.lfWidth);
    font.reset(CreateFontIndirectA(&lf));
  }
  ScopedSelection selected(dc, font.get());
  SetBkMode(dc, TRANSPARENT);
  UINT format = DT_NOPREFIX | DT_NOCLIP | (TitleRightAligned(s) ? DT_RIGHT : 0);
  int edge = Scaled(s, kTitleEdge), shadow = Scaled(s, kShadowOffset);
  RECT r{edge, edge, s.screen_width - edge, s.screen_height - edge};
  SetTextColor(dc, TitleShadowColour(s));
  DrawTextA(dc, title.TextAt(0), -1, &r, format);
  r.left -= shadow;
  r.top -= shadow;
  SetTextColor(dc, TitleColour(s));
  DrawTextA(dc, title.TextAt(0), -1, &r, format);
}

void DrawLayers(SetupState& s, HDC dc, const RECT& paint, const RECT& client,
                const DibView& picture, bool by_rows) {
  FillBackground(s, dc, paint, client, by_rows);
  DrawPicture(s, dc, picture, client);
  DrawTitle(s, dc);
}

void PaintFullScreen(SetupState& s, HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(window, &client);
  DibView picture;
  (void)ReadBitmapFile(s.package.background_picture.view(), &picture);
  bool palette_display = DisplayBits(dc) <= 8;

  UniquePalette palette;
  if (palette_display) {
    if (picture.valid() && picture.bit_count == 8) palette.reset(CreateDibPalette(dc, picture));
    if (!palette) palette.reset(CreateHalftonePalette(dc));
  }
  {
    ScopedPalette realised(dc, palette.get());
    bool by_rows = palette_display || s.nt4;
    UniqueMemoryDc memory(CreateCompatibleDC(dc));
    UniqueBitmap bitmap;
    if (memory) bitmap.reset(CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (memory && bitmap) {
      ScopedSelection selected(memory.get(), bitmap.get());
      // The off-screen copy maps its colours through the same palette.
      HPALETTE previous = palette ? SelectPalette(memory.get(), palette.get(), TRUE) : nullptr;
      DrawLayers(s, memory.get(), ps.rcPaint, client, picture, by_rows);
      BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
             ps.rcPaint.bottom - ps.rcPaint.top, memory.get(), ps.rcPaint.left, ps.rcPaint.top,
             SRCCOPY);
      if (previous) SelectPalette(memory.get(), previous, TRUE);
    } else {
      DrawLayers(s, dc, ps.rcPaint, client, picture, by_rows);
    }
  }
  EndPaint(window, &ps);
}

LRESULT SystemCommand(SetupState& s, HWND window, WPARAM wparam, LPARAM lparam) {
  UiState& ui = Ui(s);
  switch (wparam & 0xFFF0) {
    case SC_MAXIMIZE:
    case SC_RESTORE:
      if (ui.wizard) ShowWindow(ui.wizard, SW_SHOWNORMAL);
      break;
    case SC_CLOSE:
      // Closing the backdrop is the wizard's Cancel; the window stays.
      if (ui.button_bar)
        PostMessageA(ui.button_bar, WM_COMMAND, IDCANCEL, 0);
      else
        s.page_result = kPageResultCancel;
      return 0;
  }
  return DefWindowProcA(window, WM_SYSCOMMAND, wparam, lparam);
}

}  // namespace

bool RegisterBackgroundClass(SetupState& state) {
  HINSTANCE instance = InstanceOf(state);
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = BackgroundWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(kBackgroundIcon));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  wc.lpszClassName = kBackgroundClass;
  return RegisterClassA(&wc) != 0;
}

bool CreateBackgroundWindow(SetupState& state, DLGPROC wizard_dialog_procedure) {
  UiState& ui = Ui(state);
  HINSTANCE instance = InstanceOf(state);
  uint32_t flags = SettingsFlags(state);
  int x = 0, y = 0, width = state.screen_width, height = state.screen_height;
  DWORD style;
  int dialog;
  if (flags & window_flags::kFullScreen) {
    style = ((flags & window_flags::kCaptioned) ? WS_OVERLAPPEDWINDOW : WS_POPUP) | WS_CLIPCHILDREN;
    if (flags & window_flags::kMaximized) style |= WS_MAXIMIZE;
    dialog = kWizardDialogFullScreen;
  } else {
    RECT r{0, 0, Scaled(state, WizardWidth(state)), Scaled(state, WizardHeight(state))};
    style = kWindowedStyle;
    AdjustWindowRectEx(&r, style, FALSE, 0);
    width = r.right - r.left;
    height = r.bottom - r.top;
    x = (state.screen_width - width) / 2;
    y = (state.screen_height - height) / 2;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    dialog = kWizardDialogWindowed;
  }
  HWND background = CreateWindowExA(0, kBackgroundClass, GetText(state, 7, 0), style, x, y, width,
                                    height, nullptr, nullptr, instance, &state);
  if (background == nullptr) return false;
  ui.background = background;
  ui.screen_centre_x = state.screen_width / 2;
  ui.screen_centre_y = state.screen_height / 2;

  HWND wizard = CreateDialogParamA(instance, MAKEINTRESOURCEA(dialog), background,
                                   wizard_dialog_procedure, reinterpret_cast<LPARAM>(&state));
  if (wizard == nullptr) {
    DestroyWindow(background);
    ui.background = nullptr;
    ui.wizard = nullptr;
    return false;
  }
  ui.wizard = wizard;
  ShowWindow(background, SW_SHOWNORMAL);
  UpdateWindow(background);
  return true;
}

LRESULT CALLBACK BackgroundWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lparam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  SetupState* s = StateOf(window);
  if (s == nullptr) return DefWindowProcA(window, message, wparam, lparam);
  switch (message) {
    case WM_PAINT:
      if ((SettingsFlags(*s) & window_flags::kFullScreen) && !IsIconic(window)) {
        PaintFullScreen(*s, window);
        return 0;
      }
      break;
    case WM_ACTIVATEAPP:
      if (Ui(*s).wizard) PostMessageA(Ui(*s).wizard, WM_NCACTIVATE, wparam, 0);
      break;
    case WM_ACTIVATE:
      // The windowed wizard is this window's child, not a dialog window of
      // its own: it is told, so that it keeps and gives back the focus of
      // its controls, or a message box would leave the focus here.
      if (IsChild(window, Ui(*s).wizard)) return SendMessageA(Ui(*s).wizard, message, wparam, lparam);
      break;
    case WM_SYSCOMMAND:
      return SystemCommand(*s, window, wparam, lparam);
    case WM_CLOSE:
      // From outside (a task manager's End task, taskkill without /F): the
      // Close command, so that a running installation is stopped and
      // recorded instead of its windows going from under it.
      return SystemCommand(*s, window, SC_CLOSE, 0);
    case WM_NCDESTROY:
      // The wizard is the backdrop's child or owned window: both are gone.
      Ui(*s).background = nullptr;
      Ui(*s).wizard = nullptr;
      PostQuitMessage(0);
      break;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

HPALETTE CreateDibPalette(HDC dc, const DibView& dib) {
  uint8_t entries[kPaletteEntries][4];
  if (!DibPaletteEntries(dib, entries)) return nullptr;
  // LOGPALETTE: version, count, then the entries.
  MemSlot work;
  if (!work.Alloc(4 + sizeof entries)) return nullptr;
  PutU16(work.data(), 0x300);
  PutU16(work.data() + 2, kPaletteEntries);
  std::memcpy(work.data() + 4, entries, sizeof entries);
  auto* logical = reinterpret_cast<LOGPALETTE*>(work.data());
  if (DisplayBits(dc) == 8 && (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE)) {
    // Keep the twenty static colours where the system has them.
    GetSystemPaletteEntries(dc, 0, 10, logical->palPalEntry);
    GetSystemPaletteEntries(dc, 246, 10, logical->palPalEntry + 246);
  }
  return CreatePalette(logical);
}

void FillRectWithColour(HDC dc, int left, int top, int width, int height, COLORREF colour) {
  SetBkColor(dc, colour);
  RECT r{left, top, left + width, top + height};
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, "", 0, nullptr);
}

void DrawDib(HDC dc, const DibView& dib, int x, int y) { DrawDibSized(dc, dib, x, y, dib.width, dib.height); }

void DrawDibSized(HDC dc, const DibView& dib, int x, int y, int width, int height) {
  if (!dib.valid()) return;
  UniquePalette palette;
  if (dib.bit_count <= 8 && DisplayBits(dc) <= 8) {
    if (dib.bit_count == 8) palette.reset(CreateDibPalette(dc, dib));
    if (!palette) palette.reset(CreateHalftonePalette(dc));
  }
  ScopedPalette realised(dc, palette.get());
  // Enlarged pictures are filtered rather than repeating pixels in blocks.
  bool stretched = width != dib.width || height != dib.height;
  int old_mode = stretched ? SetStretchBltMode(dc, HALFTONE) : 0;
  if (stretched) SetBrushOrgEx(dc, 0, 0, nullptr);
  CopyDib(dc, dib, x, y, width, height);
  if (stretched && old_mode) SetStretchBltMode(dc, old_mode);
}

}  // namespace tarnix
