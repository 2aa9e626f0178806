// Tarnix Demo: a small window that greets the user in the font its setup
// installed, with the line from the shared library beside it.
#include <windows.h>

namespace {

const char* Greeting() {
  static const char kFallback[] = "(the Tarnix Greeting library is missing)";
  HMODULE library = LoadLibraryA("tarnix-greeting.dll");
  if (!library) return kFallback;
  using Fn = const char*(__stdcall*)();
  auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, "TarnixGreeting@0")));
  if (!fn) fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, "TarnixGreeting")));
  return fn ? fn() : kFallback;
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(window, &ps);
      RECT r;
      GetClientRect(window, &r);
      HFONT font = CreateFontA(36, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Liberation Serif");
      HGDIOBJ old = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      RECT top = r;
      top.bottom = r.bottom / 2;
      DrawTextA(dc, "Tarnix Demo is installed.", -1, &top, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
      SelectObject(dc, old);
      DeleteObject(font);
      RECT below = r;
      below.top = r.bottom / 2 + 10;
      DrawTextA(dc, Greeting(), -1, &below, DT_CENTER | DT_TOP | DT_SINGLELINE);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcA(window, message, w, l);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "TarnixDemoWindow";
  RegisterClassA(&wc);
  HWND window = CreateWindowA("TarnixDemoWindow", "Tarnix Demo", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                              520, 240, nullptr, nullptr, instance, nullptr);
  ShowWindow(window, show);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}
