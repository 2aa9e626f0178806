// Shows the background window of a Package made for one scenario, with a
// stand-in wizard dialog, so that scripts can read its pixels back from a
// screenshot; also checks its messages and times its painting.
//
//   background-view show SCENARIO READY STOP     shows it until the file STOP exists
//   background-view expect SCENARIO              prints "X Y RRGGBB" pixels it must show
//   background-view messages                     close, activation, restore, destruction
//   background-view bench SCENARIO N             ms per full repaint against a plain copy
//   background-view decorations READY STOP       header, side panel and button bar
//                                                decorations in one window at 0,0
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "background/background_window_win32.h"
#include "background/gradient.h"
#include "common/setup_state.h"
#include "common/win32_host.h"
#include "package/package_loader.h"
#include "package/settings_block.h"
#include "package_writer/package_writer.h"
#include "run/windows_version_win32.h"
#include "wizard/decorations_win32.h"

namespace pw = package_writer;
using namespace tarnix;

namespace {

constexpr COLORREF kWizardColour = RGB(255, 0, 255);
constexpr int kFullScreenWizardX = 40, kFullScreenWizardY = 420, kWizardW = 320, kWizardH = 240;

enum class Picture { kNone, kQuadrants, kHalves, kPlain, kIndexed };

struct Scenario {
  const char* name;
  uint32_t flags;
  uint32_t top, bottom;
  Picture picture;
  int32_t picture_width, picture_height;
  const char* title;  // nullptr: no title chunk
  uint32_t alignment;
};

// Quadrant colours of the pictures, as seen on screen.
constexpr uint32_t kTopLeft = 0x000000C0, kTopRight = 0x0000C000, kBottomLeft = 0x00C00000,
                   kBottomRight = 0x0000C0C0;

const Scenario kScenarios[] = {
    {"gradient", 0x2 | 0x4 | 0x1100, 0x00804020, 0x0010E0F0, Picture::kQuadrants, 64, 48,
     "Tarnix Title\r\nSecond line", 0},
    {"edges", 0x2 | 0x300 | 0x2000, 0x00336699, 0, Picture::kQuadrants, 64, 48, "Right Title", 1},
    {"wide", 0x2 | 0x100, 0x00336699, 0, Picture::kHalves, 1100, 80, nullptr, 0},
    {"tile", 0x2 | 0x40, 0x00336699, 0, Picture::kQuadrants, 100, 60, nullptr, 0},
    {"stretch", 0x2 | 0x20, 0x00336699, 0, Picture::kPlain, 10, 10, nullptr, 0},
    {"palette", 0x2 | 0x1100, 0x00336699, 0, Picture::kIndexed, 64, 48, nullptr, 0},
    {"solid", 0x2, 0x00336699, 0, Picture::kNone, 0, 0, "", 0},
    {"windowed", 0x0, 0x00336699, 0, Picture::kNone, 0, 0, "Hidden", 0},
};

const Scenario* FindScenario(const char* name) {
  for (const Scenario& s : kScenarios)
    if (std::strcmp(s.name, name) == 0) return &s;
  return nullptr;
}

// The colour a picture holds at screen offset (x, y) from its corner.
uint32_t PictureColour(const Scenario& s, int32_t x, int32_t y) {
  switch (s.picture) {
    case Picture::kQuadrants:
    case Picture::kIndexed:
      if (y < s.picture_height / 2) return x < s.picture_width / 2 ? kTopLeft : kTopRight;
      return x < s.picture_width / 2 ? kBottomLeft : kBottomRight;
    case Picture::kHalves:
      return x < s.picture_width / 2 ? kTopLeft : kTopRight;
    default:
      return kBottomRight;
  }
}

// A bitmap file, rows bottom-up: 24 bits per pixel, or 8 with a full colour
// table whose entries 1 to 4 are the quadrant colours and the rest greys.
pw::Bytes BitmapFile(const Scenario& s) {
  const bool indexed = s.picture == Picture::kIndexed;
  const uint32_t quadrants[] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};
  int32_t w = s.picture_width, h = s.picture_height;
  uint32_t stride = (static_cast<uint32_t>(w) * (indexed ? 1 : 3) + 3) & ~3u;
  uint32_t table = indexed ? 1024 : 0;
  pw::Bytes b = {'B', 'M'};
  pw::Put32(b, 54 + table + stride * h);
  pw::Put32(b, 0);
  pw::Put32(b, 54 + table);
  pw::Put32(b, 40);
  pw::Put32(b, static_cast<uint32_t>(w));
  pw::Put32(b, static_cast<uint32_t>(h));
  pw::Put16(b, 1);
  pw::Put16(b, indexed ? 8 : 24);
  for (int i = 0; i < 6; ++i) pw::Put32(b, 0);
  for (uint32_t i = 0; indexed && i < 256; ++i) {
    uint32_t c = (i >= 1 && i <= 4) ? quadrants[i - 1] : i * 0x010101u;
    pw::Put32(b, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));  // blue, green, red, 0
  }
  for (int32_t row = h - 1; row >= 0; --row) {
    size_t start = b.size();
    for (int32_t x = 0; x < w; ++x) {
      uint32_t c = PictureColour(s, x, row);
      if (indexed) {
        for (uint8_t i = 0; i < 4; ++i)
          if (quadrants[i] == c) b.push_back(static_cast<uint8_t>(i + 1));
        continue;
      }
      b.push_back(static_cast<uint8_t>(c >> 16));
      b.push_back(static_cast<uint8_t>(c >> 8));
      b.push_back(static_cast<uint8_t>(c));
    }
    b.resize(start + stride, 0);
  }
  return b;
}

pw::Bytes TitleSettings(const Scenario& s) {
  pw::Bytes b = pw::BuildBackgroundSettings(0x00000000, 0x00FFFFFF, s.alignment);
  // LOGFONTA at 12: height -40, weight 700, face "Tahoma".
  pw::Set32(b, 12, static_cast<uint32_t>(-40));
  pw::Set32(b, 12 + 16, 700);
  b[12 + 26] = NONANTIALIASED_QUALITY;
  std::memcpy(&b[12 + 28], "Tahoma", 7);
  return b;
}

bool WritePackage(const Scenario& s, const std::string& path) {
  pw::SettingsInput settings;
  settings.flags = s.flags;
  settings.background_colour = s.top;
  settings.gradient_colour = s.bottom;
  settings.wizard_width = 480;
  settings.wizard_height = 360;
  std::vector<pw::Chunk> chunks = {{5173, pw::BuildSettingsBlock(settings), pw::Packing::kZlib}};
  if (s.title) {
    pw::Bytes title(s.title, s.title + std::strlen(s.title) + 1);
    chunks.push_back({5176, title, pw::Packing::kStored});
    chunks.push_back({5181, TitleSettings(s), pw::Packing::kStored});
  }
  if (s.picture != Picture::kNone) {
    pw::Bytes list;
    pw::Put32(list, 1);
    pw::Put32(list, 1024);
    pw::Put32(list, 768);
    chunks.push_back({5188, list, pw::Packing::kStored});
    chunks.push_back({5175, BitmapFile(s), pw::Packing::kZlib});
  }
  pw::LanguageInput language;
  language.product_name = "Background";
  language.default_folder = "C:\\Background";
  language.groups[7] = std::vector<std::string>{"Background Test"};
  chunks.push_back({5182, pw::BuildLanguageBlock(language), pw::Packing::kZlib});
  chunks.push_back({5178, pw::BuildFileList({}), pw::Packing::kZlib});
  return pw::WriteSetupFiles(path, pw::Assemble(pw::FillerImage(2048), chunks, {}));
}

// What the stand-in wizard saw.
struct WizardLog {
  int cancels = 0;
  int activations = 0;
  WPARAM last_activation = 0;
};
WizardLog g_log;
SetupState* g_state = nullptr;

INT_PTR CALLBACK StandInWizard(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  static HBRUSH brush = CreateSolidBrush(kWizardColour);
  switch (message) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<SetupState*>(lparam);
      bool full = (SettingsFlags(*state) & 0x2) != 0;
      if (full)
        SetWindowPos(dialog, nullptr, kFullScreenWizardX, kFullScreenWizardY, kWizardW, kWizardH,
                     SWP_NOZORDER);
      else
        SetWindowPos(dialog, nullptr, 0, 0, WizardWidth(*state), WizardHeight(*state),
                     SWP_NOZORDER);
      return TRUE;
    }
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(brush);
    case WM_NCACTIVATE:
      ++g_log.activations;
      g_log.last_activation = wparam;
      break;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDCANCEL) ++g_log.cancels;
      return TRUE;
  }
  return FALSE;
}

void Pump(DWORD milliseconds) {
  DWORD start = GetTickCount();
  do {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  } while (GetTickCount() - start < milliseconds);
}

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// A run of the setup's start-up as far as the background goes.
struct Run {
  Win32Host host;
  SetupState state;
  bool Start(const Scenario& s) {
    state.host = &host;
    host.ui.instance = GetModuleHandleA(nullptr);
    WindowsVersion v = ClassifyRunningWindows();
    state.nt = v.nt;
    state.nt4 = v.nt4;
    state.screen_width = GetSystemMetrics(SM_CXSCREEN);
    state.screen_height = GetSystemMetrics(SM_CYSCREEN);
    char path[MAX_PATH];
    GetTempPathA(sizeof path, path);
    std::string file = std::string(path) + "background-" + s.name + ".exe";
    if (!WritePackage(s, file)) return Fail("cannot write the Package");
    CopyText(state.setup_path, sizeof state.setup_path, file.c_str());
    if (!LoadPackage(state)) return Fail("the Package does not load");
    if (!RegisterBackgroundClass(state)) return Fail("class not registered");
    if (!CreateBackgroundWindow(state, StandInWizard)) return Fail("window not created");
    g_state = &state;
    return true;
  }
  static bool Fail(const char* what) {
    std::printf("FAIL: %s\n", what);
    return false;
  }
  ~Run() {
    if (host.ui.background) DestroyWindow(host.ui.background);
    FreePackage(state);
  }
};

void ReportGeometry(Run& run) {
  UiState& ui = run.host.ui;
  RECT window, client, frame{0, 0, 0, 0};
  GetWindowRect(ui.background, &window);
  GetClientRect(ui.background, &client);
  POINT origin{0, 0};
  ClientToScreen(ui.background, &origin);
  AdjustWindowRectEx(&frame, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0);
  RECT wizard;
  GetWindowRect(ui.wizard, &wizard);
  std::printf("screen %d %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  std::printf("window %ld %ld %ld %ld\n", window.left, window.top, window.right - window.left,
              window.bottom - window.top);
  std::printf("client %ld %ld at %ld %ld\n", client.right, client.bottom, origin.x, origin.y);
  std::printf("frame %ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom);
  std::printf("wizard %ld %ld %ld %ld\n", wizard.left, wizard.top, wizard.right - wizard.left,
              wizard.bottom - wizard.top);
  HDC dc = GetDC(nullptr);
  std::printf("display bits %d\n", GetDeviceCaps(dc, PLANES) * GetDeviceCaps(dc, BITSPIXEL));
  ReleaseDC(nullptr, dc);
  std::fflush(stdout);
}

int Show(const Scenario& s, const char* ready, const char* stop) {
  Run run;
  if (!run.Start(s)) return 1;
  Pump(700);
  ReportGeometry(run);
  HANDLE h = CreateFileA(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  DWORD start = GetTickCount();
  while (!FileExists(stop) && GetTickCount() - start < 60000) Pump(50);
  return 0;
}

void Expect(int x, int y, uint32_t colour) {
  std::printf("%d %d %02X%02X%02X\n", x, y, colour & 0xFF, (colour >> 8) & 0xFF,
              (colour >> 16) & 0xFF);
}

// The pixels a scenario must show, from the portable formulas and the
// scenario's own picture; "rows" asks for the row-by-row gradient.
int PrintExpected(const Scenario& s, bool rows) {
  const int32_t H = 768;
  auto background = [&](int x, int y) {
    if (!(s.flags & 0x4)) return s.top;
    return rows ? GradientRowColour(s.top, s.bottom, y, H) : BandPixelColour(s.top, s.bottom, x, y, H);
  };
  auto area = [&](int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) Expect(x, y, background(x, y));
  };
  auto picture_at = [&](int px, int py, int x, int y) { Expect(x, y, PictureColour(s, x - px, y - py)); };
  if (std::strcmp(s.name, "gradient") == 0) {
    area(992, 0, 8, 8);      // first band
    area(1001, 200, 8, 16);  // another phase of the pattern, two bands
    area(992, 400, 8, 8);
    area(992, 760, 8, 8);    // last band: the bottom colour takes over
    area(600, 100, 2, 2);
    int px = (1024 - 64) / 2, py = (768 - 48) / 2;
    for (auto [x, y] : {std::pair{px, py}, {px + 63, py}, {px, py + 47}, {px + 63, py + 47}})
      picture_at(px, py, x, y);
    Expect(px - 1, py, background(px - 1, py));
    Expect(px + 64, py + 47, background(px + 64, py + 47));
  } else if (std::strcmp(s.name, "edges") == 0) {
    int px = 1024 - 64, py = 768 - 48;
    for (auto [x, y] : {std::pair{px, py}, {1023, 767}, {px, 767}, {1023, py}}) picture_at(px, py, x, y);
    Expect(px - 1, py, s.top);
    Expect(px, py - 1, s.top);
    Expect(0, 767, s.top);
  } else if (std::strcmp(s.name, "wide") == 0) {
    int px = (1024 - 1100) / 2;  // -38: clipped on both sides
    for (int x : {0, 511, 512, 1023}) picture_at(px, 0, x, 10);
    Expect(0, 79, PictureColour(s, -px, 79));
    Expect(0, 80, s.top);
    Expect(1023, 80, s.top);
  } else if (std::strcmp(s.name, "tile") == 0) {
    for (auto [x, y] : {std::pair{0, 0}, {99, 59}, {100, 0}, {150, 30}, {49, 29}, {50, 30}, {1000, 720},
                        {1023, 767}, {1023, 0}})
      picture_at(x - x % 100, y - y % 60, x, y);
  } else if (std::strcmp(s.name, "stretch") == 0) {
    for (auto [x, y] : {std::pair{0, 0}, {1023, 767}, {512, 384}, {1023, 0}}) picture_at(0, 0, x, y);
  } else if (std::strcmp(s.name, "palette") == 0) {
    int px = (1024 - 64) / 2, py = (768 - 48) / 2;
    for (auto [x, y] : {std::pair{px, py}, {px + 63, py}, {px, py + 47}, {px + 63, py + 47}})
      picture_at(px, py, x, y);
    Expect(px - 1, py, s.top);
  } else if (std::strcmp(s.name, "solid") == 0) {
    for (auto [x, y] : {std::pair{0, 0}, {1023, 767}, {512, 100}, {20, 30}}) Expect(x, y, s.top);
  }
  return 0;
}

int Check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
  return ok ? 0 : 1;
}

// Close, activation, restore and destruction, and a wizard that cannot be made.
int Messages() {
  int failures = 0;
  {
    Run run;
    if (!run.Start(*FindScenario("solid"))) return 1;
    UiState& ui = run.host.ui;
    HWND background = ui.background;
    failures += Check(FindWindowA("TarnixClass", nullptr) == background, "found by its class");

    // Before the button bar exists, Close only sets the page result.
    SendMessageA(background, WM_SYSCOMMAND, SC_CLOSE, 0);
    Pump(100);
    failures += Check(run.state.page_result == 2 && g_log.cancels == 0, "close before the buttons: cancel result");
    failures += Check(IsWindow(background) != 0, "close leaves the window");

    // With the button bar (here the stand-in wizard), Close is its Cancel.
    run.state.page_result = 0;
    ui.button_bar = ui.wizard;
    SendMessageA(background, WM_SYSCOMMAND, SC_CLOSE | 0x0002, 0);  // low bits are masked off
    Pump(100);
    failures += Check(g_log.cancels == 1 && run.state.page_result == 0, "close posts Cancel to the buttons");
    failures += Check(IsWindow(background) != 0, "the window stays after close");

    int before = g_log.activations;
    SendMessageA(background, WM_ACTIVATEAPP, FALSE, 0);
    Pump(100);
    failures += Check(g_log.activations > before && g_log.last_activation == FALSE,
                      "activation of the program reaches the wizard's caption");

    ShowWindow(ui.wizard, SW_HIDE);
    SendMessageA(background, WM_SYSCOMMAND, SC_RESTORE, 0);
    failures += Check(IsWindowVisible(ui.wizard) != 0, "restoring the backdrop shows the wizard");

    DestroyWindow(background);
    ui.background = nullptr;
    MSG msg;
    bool quit = false;
    for (int i = 0; i < 50 && !quit; ++i) {
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) quit = msg.wParam == 0;
      if (!quit) Sleep(10);
    }
    failures += Check(quit, "destroying the window posts quit 0");
  }
  {
    // A module without the dialog resources: the dialog fails and the
    // background window is gone again.
    Win32Host host;
    SetupState state;
    state.host = &host;
    host.ui.instance = GetModuleHandleA("kernel32.dll");
    state.screen_width = 1024;
    state.screen_height = 768;
    bool registered = RegisterBackgroundClass(state);
    bool created = CreateBackgroundWindow(state, StandInWizard);
    failures += Check(registered && !created && host.ui.background == nullptr &&
                          host.ui.wizard == nullptr,
                      "a wizard that cannot be made leaves no window");
    MSG msg;
    bool quit = false;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) quit = quit || msg.message == WM_QUIT;
    failures += Check(quit, "the window was made and destroyed again");
  }
  return failures == 0 ? 0 : 1;
}

// Full repaints of the window against plain copies of the same size.
int Bench(const Scenario& s, int n) {
  Run run;
  if (!run.Start(s)) return 1;
  Pump(300);
  HWND w = run.host.ui.background;
  RECT client;
  GetClientRect(w, &client);
  HDC dc = GetDC(w);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, client.right, client.bottom, WHITENESS);
  COLORREF first_row = GradientRowColour(s.top, s.bottom, 0, client.bottom);

  LARGE_INTEGER f, t0, t1, t2;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  int painted = 0;
  for (int i = 0; i < n; ++i) {
    RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    if (GetPixel(dc, 992, 7) == first_row) ++painted;  // a round trip that sees the result
  }
  QueryPerformanceCounter(&t1);
  int copied = 0;
  for (int i = 0; i < n; ++i) {
    // The copy is white where the gradient was: seen only if it happened.
    if (BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY) &&
        GetPixel(dc, 992, 7) == RGB(255, 255, 255))
      ++copied;
  }
  QueryPerformanceCounter(&t2);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(w, dc);

  double paint_ms = 1000.0 * (t1.QuadPart - t0.QuadPart) / f.QuadPart / n;
  double copy_ms = 1000.0 * (t2.QuadPart - t1.QuadPart) / f.QuadPart / n;
  std::printf("client %ld x %ld\n", client.right, client.bottom);
  std::printf("repaint %.3f ms\n", paint_ms);
  std::printf("bitblt %.3f ms\n", copy_ms);
  std::printf("ratio %.2f\n", copy_ms > 0 ? paint_ms / copy_ms : 0.0);
  // A benchmark that did not paint the gradient, or did not copy, measured
  // something else.
  if (client.right != 1024 || client.bottom != 768) return Run::Fail("not a 1024 x 768 client area"), 1;
  if (painted != n) return std::printf("FAIL: %d of %d repaints showed the gradient\n", painted, n), 1;
  if (copied != n) return std::printf("FAIL: %d of %d copies showed\n", copied, n), 1;
  return 0;
}

// --- Panel decorations -------------------------------------------------------

// One window at 0,0 painted like a page: a header of 490 x 60 over a side
// panel of 164 x 252, and a button bar of 490 x 48 at the bottom.
constexpr int kPanelW = 490, kHeaderH = 60, kSideW = 164, kSideH = 252, kBarH = 48;
constexpr uint32_t kHeaderColour = 0x00C08040, kBarColour = 0x00FFFFFF;

struct DecorationPage {
  Win32Host host;
  SetupState state;
  pw::Bytes page;  // the template head
};
DecorationPage* g_page = nullptr;

pw::Bytes PackedDib(const Scenario& s) {
  pw::Bytes file = BitmapFile(s);
  return pw::Bytes(file.begin() + 14, file.end());
}

void FillPanel(HDC dc, int x, int y, int w, int h, COLORREF colour) {
  RECT r{x, y, x + w, y + h};
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

LRESULT CALLBACK DecorationWindow(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT || !g_page) return DefWindowProcA(window, message, wparam, lparam);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  ByteView page{g_page->page.data(), g_page->page.size()};
  POINT origin;
  FillPanel(dc, 0, 0, kPanelW, kHeaderH, kHeaderColour);
  PaintHeaderDecorations(g_page->state, dc, kPanelW, kHeaderH, page);
  FillPanel(dc, 0, kHeaderH, kSideW, kSideH, GetSysColor(COLOR_BTNFACE));
  SetViewportOrgEx(dc, 0, kHeaderH, &origin);
  PaintSidePanelDecorations(g_page->state, dc, kSideW, kSideH, page);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  FillPanel(dc, 0, kHeaderH + kSideH, kPanelW, kBarH, kBarColour);
  SetViewportOrgEx(dc, 0, kHeaderH + kSideH, nullptr);
  PaintButtonBarDecorations(g_page->state, dc, kPanelW, kBarH);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  EndPaint(window, &ps);
  return 0;
}

int ShowDecorations(const char* ready, const char* stop) {
  static DecorationPage p;
  p.state.host = &p.host;
  // The header bitmap (1) is a 24-bit 50 x 40, the side bitmap (2) an 8-bit
  // 100 x 200 with its own colour table.
  Scenario header{"header", 0, 0, 0, Picture::kQuadrants, 50, 40, nullptr, 0};
  Scenario side{"side", 0, 0, 0, Picture::kIndexed, 100, 200, nullptr, 0};
  pw::Bytes first = PackedDib(header), second = PackedDib(side);
  pw::Bytes table;
  pw::Put32(table, 2);
  pw::Put32(table, 12);
  pw::Put32(table, static_cast<uint32_t>(12 + first.size()));
  table.insert(table.end(), first.begin(), first.end());
  table.insert(table.end(), second.begin(), second.end());
  if (!p.state.package.page_images.Alloc(table.size())) return 1;
  std::memcpy(p.state.package.page_images.data(), table.data(), table.size());

  pw::SettingsInput settings;
  settings.second_flags = 0x1;  // the line over the buttons
  pw::Bytes block = pw::BuildSettingsBlock(settings);
  pw::Set32(block, 84, kBarColour);
  if (!p.state.package.settings.Alloc(block.size())) return 1;
  std::memcpy(p.state.package.settings.data(), block.data(), block.size());

  // Header: line, bitmap centred vertically at the right edge, framed. Side:
  // line, bitmap centred, framed, colour unset (the system's edge colours).
  p.page.assign(56, 0);
  pw::Set32(p.page, 0, 0x100 | 0x200 | 0x400 | 0x800 | 0x010 | 0x020 | 0x040);
  pw::Set32(p.page, 16, kSideW);
  pw::Set32(p.page, 20, 0xFFFFFFFF);
  pw::Set32(p.page, 24, 2);
  pw::Set32(p.page, 28, kHeaderH);
  pw::Set32(p.page, 32, kHeaderColour);
  pw::Set32(p.page, 40, 1);
  g_page = &p;

  WNDCLASSA wc{};
  wc.lpfnWndProc = DecorationWindow;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "DecorationView";
  RegisterClassA(&wc);
  HWND w = CreateWindowExA(0, "DecorationView", "", WS_POPUP | WS_VISIBLE, 0, 0, kPanelW,
                           kHeaderH + kSideH + kBarH, nullptr, nullptr, wc.hInstance, nullptr);
  if (!w) return Run::Fail("no decoration window");
  UpdateWindow(w);
  Pump(700);
  std::printf("system edges %06lX %06lX\n", GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
  std::fflush(stdout);
  HANDLE h = CreateFileA(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  DWORD start = GetTickCount();
  while (!FileExists(stop) && GetTickCount() - start < 60000) Pump(50);
  DestroyWindow(w);
  return 0;
}

// The pixels of the decorations, worked out by hand from the layout rules.
int PrintDecorationPixels() {
  const uint32_t shadow = 0x00604020, white = 0x00FFFFFF;  // of the header colour
  const uint32_t system_shadow = GetSysColor(COLOR_BTNSHADOW);
  const uint32_t system_light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // Header bitmap 50 x 40 in 490 x 60: v = 10, margin 10, x = 490 - 50 - 10.
  Expect(5, 5, kHeaderColour);
  Expect(430, 10, shadow);  // frame (430, 10, 480, 50): top and left in shadow
  Expect(478, 10, shadow);
  Expect(430, 48, shadow);
  Expect(430, 49, white);  // bottom and right in white
  Expect(479, 10, white);
  Expect(479, 49, white);
  Expect(431, 11, kTopLeft);  // the bitmap inside the frame, right way up
  Expect(478, 48, kBottomRight);
  Expect(431, 48, kBottomLeft);
  Expect(429, 30, kHeaderColour);
  Expect(480, 30, kHeaderColour);
  Expect(0, 58, shadow);  // the etched line along the bottom
  Expect(489, 58, shadow);
  Expect(0, 59, white);
  Expect(100, 57, kHeaderColour);
  // Side bitmap 100 x 200 centred in 164 x 252: (32, 26), at 60 below.
  Expect(32, 86, system_shadow);
  Expect(131, 86 + 199, system_light);
  Expect(33, 87, kTopLeft);
  Expect(130, 87, kTopRight);
  Expect(130, 284, kBottomRight);
  Expect(162, 100, system_shadow);  // vertical etched line at the right edge
  Expect(163, 100, system_light);
  Expect(162, 311, system_shadow);
  Expect(161, 100, GetSysColor(COLOR_BTNFACE));
  // Button bar: white base, so a shadow of 7F7F7F over a white row.
  Expect(0, 312, 0x007F7F7F);
  Expect(489, 312, 0x007F7F7F);
  Expect(0, 313, white);
  Expect(200, 340, kBarColour);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  const Scenario* s = argc > 2 ? FindScenario(argv[2]) : nullptr;
  if (command == "show" && s && argc == 5) return Show(*s, argv[3], argv[4]);
  if (command == "expect" && s) return PrintExpected(*s, argc > 3 && std::strcmp(argv[3], "rows") == 0);
  if (command == "messages") return Messages();
  if (command == "decorations" && argc == 4) return ShowDecorations(argv[2], argv[3]);
  if (command == "expect" && argc == 3 && std::strcmp(argv[2], "decorations") == 0)
    return PrintDecorationPixels();
  if (command == "bench" && s && argc == 4) return Bench(*s, std::atoi(argv[3]));
  std::fprintf(stderr, "usage: background-view show|expect|messages|bench ...\n");
  return 2;
}
