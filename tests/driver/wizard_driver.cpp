// The driver's wizard mode: runs a script of steps against the wizard of a
// started setup, as a user would go through it, and reports every step.
//
// Script lines (blank lines and lines starting with # are skipped):
//   wait ID [TEXT]        a visible control ID appears (whose text contains TEXT)
//   gone ID               no visible control ID is left
//   click ID              clicks the visible, enabled button ID
//   check ID 0|1          sets a check box or radio button and clicks it
//   type ID TEXT          replaces the text of control ID
//   expect ID STATE       enabled, disabled, visible, hidden (no visible control
//                         ID), readonly, checked, unchecked
//   text ID TEXT          the text of control ID is exactly TEXT
//   contains ID TEXT      the text of control ID contains TEXT
//   fits ID [ID ...]      the text of each control is shown whole: a rich text
//                         box needs no scrolling, a label's wrapped lines fit
//                         its height, a button's caption its width (measured
//                         in the theme's dialog font, Tahoma 11 pixels at
//                         96 DPI, scaled to the display's DPI)
//   place ID X Y W H      control ID lies at X, Y with size W x H in the
//                         wizard's client area
//   focus ID              control ID has the keyboard focus
//   origin                prints "origin: X Y", where the wizard's client
//                         area starts on the screen
//   title TEXT            a top-level window of the setup has the caption TEXT
//   close                 posts WM_CLOSE to the setup's backdrop window (what
//                         a task manager's End task and taskkill send)
//   frame                 prints "frame: X Y W H", the backdrop window's
//                         rectangle on the screen
//   mouse ID X Y          a left click at X, Y in control ID's client area
//   box ANSWER [TEXT]     a message box appears (its text containing TEXT); it
//                         is reported and answered with button ANSWER
//   key NAME              a key press to the window with the focus: RETURN,
//                         ESCAPE, TAB, SPACE, UP, DOWN, LEFT, RIGHT, HOME, END,
//                         ALT+<letter>, SHIFT+TAB
//   select ID INDEX       selects entry INDEX of list box or combo box ID and
//                         tells its dialog, as a click on the entry would
//   shot NAME             asks the test for a screenshot (see below) and waits
//   signal NAME           asks the test to do something (the same handshake)
//   sleep MS
// A message box that appears while a step waits for something else fails
// the run. Screenshots: the driver creates SHOTDIR\NAME.want and waits for
// SHOTDIR\NAME.done, which the test script makes after taking the picture.
// Output: "ok: STEP" per step, "box: CAPTION|TEXT", "fail: STEP: WHY", and
// "exit: N" with the setup's exit code.
#include "driver/wizard_driver.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace driver {

namespace {

constexpr DWORD kStepTimeout = 30000;
constexpr DWORD kPoll = 30;
constexpr DWORD kSettleTime = 2000;
constexpr LONG kLabelMargin = 4;

struct Search {
  DWORD process;
  int id;
  const char* text;  // nullptr: any text
  HWND found;
  bool want_box;
};

std::string WindowText(HWND hwnd) {
  char buf[4096] = {};
  SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG,
                      2000, nullptr);
  return buf;
}

std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

bool IsClass(HWND hwnd, const char* name) {
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  return _stricmp(cls, name) == 0;
}

// A message box is a top-level dialog with the box's text control.
bool IsMessageBox(HWND hwnd) {
  return IsClass(hwnd, "#32770") && GetDlgItem(hwnd, 0xFFFF) != nullptr && IsWindowVisible(hwnd);
}

BOOL CALLBACK FindChild(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  if (GetDlgCtrlID(hwnd) != s->id || !IsWindowVisible(hwnd)) return TRUE;
  if (s->text && WindowText(hwnd).find(s->text) == std::string::npos) return TRUE;
  s->found = hwnd;
  return FALSE;
}

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != s->process) return TRUE;
  if (s->want_box) {
    if (IsMessageBox(hwnd)) s->found = hwnd;
    return s->found == nullptr;
  }
  if (IsMessageBox(hwnd)) return TRUE;
  if (s->id < 0) {  // a caption
    if (IsWindowVisible(hwnd) && WindowText(hwnd) == s->text) s->found = hwnd;
    return s->found == nullptr;
  }
  EnumChildWindows(hwnd, FindChild, lp);
  return s->found == nullptr;
}

BOOL CALLBACK FindBackdropWindow(HWND hwnd, LPARAM lp) {
  auto* s = reinterpret_cast<Search*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid != s->process || !IsClass(hwnd, "TarnixClass")) return TRUE;
  s->found = hwnd;
  return FALSE;
}

class Session {
 public:
  Session(HANDLE process, DWORD pid, std::string shot_dir)
      : process_(process), pid_(pid), shot_dir_(std::move(shot_dir)) {}

  bool Step(const std::string& line);

 private:
  HWND FindControl(int id, const char* text = nullptr) {
    Search s{pid_, id, text, nullptr, false};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  HWND FindBox() {
    Search s{pid_, 0, nullptr, nullptr, true};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  HWND FindCaption(const char* text) {
    Search s{pid_, -1, text, nullptr, false};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  HWND FindBackdrop() {
    Search s{pid_, 0, nullptr, nullptr, false};
    EnumWindows(FindBackdropWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
  }
  bool Exited() { return WaitForSingleObject(process_, 0) == WAIT_OBJECT_0; }
  // Waits until found() is true; fails on a timeout, an unexpected box or the
  // setup's exit.
  template <typename F>
  bool WaitFor(F found, bool boxes_allowed = false) {
    DWORD start = GetTickCount();
    for (;;) {
      if (found()) return true;
      if (!boxes_allowed && FindBox()) return Fail("a message box appeared: " + BoxLine(FindBox()));
      if (Exited()) return Fail("the setup has ended");
      if (GetTickCount() - start > kStepTimeout) return Fail("timed out");
      Sleep(kPoll);
    }
  }
  std::string BoxLine(HWND box) {
    return WindowText(box) + "|" + OneLine(WindowText(GetDlgItem(box, 0xFFFF)));
  }
  bool Fail(const std::string& why) {
    why_ = why;
    return false;
  }
  bool Click(HWND control) {
    if (!IsWindowEnabled(control)) return Fail("the control is disabled");
    PostMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
    return true;
  }
  template <typename F>
  bool Settles(F holds) {
    DWORD start = GetTickCount();
    while (!holds()) {
      if (GetTickCount() - start > kSettleTime) return false;
      Sleep(kPoll);
    }
    return true;
  }
  bool Key(const std::string& name);
  bool Fits(HWND control);
  bool Shot(const std::string& name);
  bool Expect(HWND control, const std::string& state);

  HANDLE process_;
  DWORD pid_;
  std::string shot_dir_;

 public:
  std::string why_;
};

bool Session::Expect(HWND control, const std::string& state) {
  bool ok = false;
  if (state == "enabled") ok = IsWindowEnabled(control);
  else if (state == "disabled") ok = !IsWindowEnabled(control);
  else if (state == "visible") ok = IsWindowVisible(control);
  else if (state == "readonly") ok = (GetWindowLongA(control, GWL_STYLE) & ES_READONLY) != 0;
  else if (state == "checked") ok = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
  else if (state == "unchecked") ok = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_UNCHECKED;
  else return Fail("unknown state " + state);
  return ok ? true : Fail("the control is not " + state);
}

bool Session::Key(const std::string& name) {
  std::vector<INPUT> inputs;
  auto press = [&](WORD vk, bool up) {
    INPUT in = {};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(in);
  };
  WORD vk = 0;
  bool alt = false, shift = false;
  if (name == "RETURN") vk = VK_RETURN;
  else if (name == "ESCAPE") vk = VK_ESCAPE;
  else if (name == "TAB") vk = VK_TAB;
  else if (name == "SHIFT+TAB") vk = VK_TAB, shift = true;
  else if (name == "SPACE") vk = VK_SPACE;
  else if (name == "UP") vk = VK_UP;
  else if (name == "DOWN") vk = VK_DOWN;
  else if (name == "LEFT") vk = VK_LEFT;
  else if (name == "RIGHT") vk = VK_RIGHT;
  else if (name == "HOME") vk = VK_HOME;
  else if (name == "END") vk = VK_END;
  else if (name.size() == 5 && name.compare(0, 4, "ALT+") == 0) {
    alt = true;
    vk = static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[4])));
  } else {
    return Fail("unknown key " + name);
  }
  WORD modifier = alt ? VK_MENU : shift ? VK_SHIFT : 0;
  if (modifier) press(modifier, false);
  press(vk, false);
  press(vk, true);
  if (modifier) press(modifier, true);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  Sleep(200);
  return true;
}

// Rich text boxes are asked in their own terms (scrolled to the end, a text
// taller than the box moves its first visible line); labels and buttons are
// measured here, in the dialog font of the default theme, since a font
// handle of the setup's process means nothing in this one.
bool Session::Fits(HWND control) {
  std::string text = WindowText(control);
  if (IsClass(control, "RichEdit20A") || IsClass(control, "RICHEDIT")) {
    SendMessageA(control, EM_LINESCROLL, 0, 1000);
    LRESULT first = SendMessageA(control, EM_GETFIRSTVISIBLELINE, 0, 0);
    SendMessageA(control, EM_LINESCROLL, 0, -1000);
    return first == 0 ? true : Fail("the text needs more lines than the box shows: " + OneLine(text));
  }
  RECT box;
  GetClientRect(control, &box);
  HDC dc = GetDC(nullptr);
  // The theme's 11 pixels at 96 DPI, scaled as the setup scales it.
  HFONT font = CreateFontA(-MulDiv(11, GetDeviceCaps(dc, LOGPIXELSY), 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                           FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma");
  HGDIOBJ old = SelectObject(dc, font);
  RECT need = {0, 0, box.right, 0};
  bool fits;
  if (IsClass(control, "Button")) {
    LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    bool push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
    DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
    fits = need.right + (push ? 6 : 18) <= box.right;  // the frame, or the box and its gap
  } else {
    // A one-line text may not come within a few pixels of the label's right
    // edge: one that fills it to the last pixel here is not wrapped by the
    // label and is clipped where the setup's font renders a little wider
    // (seen with Cyrillic text).
    DrawTextA(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    bool one_line = need.bottom <= metrics.tmHeight;
    fits = need.bottom <= box.bottom && (!one_line || need.right <= box.right - kLabelMargin);
  }
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return fits ? true : Fail("the text does not fit its control: " + OneLine(text));
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool Session::Shot(const std::string& name) {
  if (shot_dir_.empty()) return true;  // no pictures asked for
  Sleep(300);  // let the page finish painting
  std::string want = shot_dir_ + "\\" + name + ".want", done = shot_dir_ + "\\" + name + ".done";
  HANDLE f = CreateFileA(want.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return Fail("cannot ask for a screenshot");
  CloseHandle(f);
  return WaitFor([&] { return Exists(done); }, true);
}

bool Session::Step(const std::string& line) {
  char verb[32] = {};
  int id = 0, consumed = 0;
  std::sscanf(line.c_str(), "%31s %n", verb, &consumed);
  std::string v = verb, rest = line.substr(static_cast<size_t>(consumed));
  std::string arg;  // the text after the id
  if (v == "focus") {
    int want = 0;
    if (std::sscanf(rest.c_str(), "%d", &want) != 1) return Fail("focus takes a control id");
    return Settles([&] {
      HWND any = FindControl(1);
      GUITHREADINFO info = {};
      info.cbSize = sizeof info;
      if (!any || !GetGUIThreadInfo(GetWindowThreadProcessId(any, nullptr), &info)) return Fail("no focus");
      int id = info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : -1;
      return id == want ? true : Fail("the focus is on control " + std::to_string(id));
    });
  }
  if (v == "origin") {
    HWND any = nullptr;
    if (!WaitFor([&] { return (any = FindControl(1)) != nullptr; })) return false;
    POINT o = {0, 0};
    ClientToScreen(GetAncestor(any, GA_ROOT), &o);
    std::printf("origin: %ld %ld\n", static_cast<long>(o.x), static_cast<long>(o.y));
    return true;
  }
  if (v == "close" || v == "frame") {
    HWND backdrop = nullptr;
    if (!WaitFor([&] { return (backdrop = FindBackdrop()) != nullptr; })) return false;
    if (v == "close") return PostMessageA(backdrop, WM_CLOSE, 0, 0) ? true : Fail("WM_CLOSE not posted");
    RECT r = {};
    GetWindowRect(backdrop, &r);
    std::printf("frame: %ld %ld %ld %ld\n", static_cast<long>(r.left), static_cast<long>(r.top),
                static_cast<long>(r.right - r.left), static_cast<long>(r.bottom - r.top));
    return true;
  }
  if (v != "title" && v != "key" && v != "shot" && v != "signal" && v != "sleep" && v != "box" &&
      v != "focus" && v != "fits") {
    int n = 0;
    if (std::sscanf(rest.c_str(), "%d %n", &id, &n) < 1) return Fail("no control id");
    arg = rest.substr(static_cast<size_t>(n));
  }
  if (v == "fits") {
    std::istringstream ids(rest);
    int each = 0;
    while (ids >> each) {
      HWND control = nullptr;
      if (!WaitFor([&] { return (control = FindControl(each)) != nullptr; })) return false;
      if (!Fits(control)) return false;
    }
    return true;
  }
  if (v == "wait")
    return WaitFor([&] { return FindControl(id, arg.empty() ? nullptr : arg.c_str()) != nullptr; });
  if (v == "gone") return WaitFor([&] { return FindControl(id) == nullptr; });
  if (v == "title") return WaitFor([&] { return FindCaption(rest.c_str()) != nullptr; });
  if (v == "sleep") {
    Sleep(static_cast<DWORD>(std::atol(rest.c_str())));
    return true;
  }
  if (v == "key") return Key(rest);
  if (v == "shot") return Shot(rest);
  if (v == "signal") return Shot(rest);
  if (v == "box") {
    int answer = std::atoi(rest.c_str());
    size_t space = rest.find(' ');
    std::string want = space == std::string::npos ? "" : rest.substr(space + 1);
    HWND box = nullptr;
    if (!WaitFor([&] { return (box = FindBox()) != nullptr; }, true)) return false;
    Sleep(150);  // let the box finish drawing its controls
    std::string seen = BoxLine(box);
    std::printf("box: %s\n", seen.c_str());
    if (!want.empty() && seen.find(want) == std::string::npos) return Fail("unexpected box text");
    if (HWND button = GetDlgItem(box, answer))
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    else
      PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
    return WaitFor([&] { return !IsWindow(box) || !IsWindowVisible(box); }, true);
  }
  // Hidden controls are not found, so "hidden" means that no visible one is.
  if (v == "expect" && arg == "hidden")
    return Settles([&] { return FindControl(id) == nullptr ? true : Fail("the control is visible"); });
  HWND control = nullptr;
  if (!WaitFor([&] { return (control = FindControl(id)) != nullptr; })) return false;
  if (v == "click") return Click(control);
  if (v == "mouse") {
    int x = 0, y = 0;
    if (std::sscanf(arg.c_str(), "%d %d", &x, &y) != 2) return Fail("mouse takes X Y");
    LPARAM at = MAKELPARAM(x, y);
    PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(control, WM_LBUTTONUP, 0, at);
    return true;
  }
  if (v == "select") {
    // Index messages carry no pointers, so they work across processes.
    int index = std::atoi(arg.c_str());
    bool combo = IsClass(control, "ComboBox");
    LRESULT r = SendMessageA(control, combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (r == (combo ? CB_ERR : LB_ERR)) return Fail("no entry " + arg);
    PostMessageA(GetParent(control), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(control), combo ? CBN_SELCHANGE : LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(control));
    return true;
  }
  if (v == "check") {
    SendMessageA(control, BM_SETCHECK, std::atoi(arg.c_str()) ? BST_CHECKED : BST_UNCHECKED, 0);
    return Click(control);
  }
  if (v == "place") {
    // The wizard's client area is that of the root window: the wizard
    // dialog in full-screen mode, the backdrop window of the wizard's size
    // in windowed mode.
    long want[4] = {};
    if (std::sscanf(arg.c_str(), "%ld %ld %ld %ld", &want[0], &want[1], &want[2], &want[3]) != 4)
      return Fail("place takes X Y W H");
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetAncestor(control, GA_ROOT), reinterpret_cast<POINT*>(&r), 2);
    long got[4] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    for (int i = 0; i < 4; ++i)
      if (got[i] != want[i]) {
        char why[96];
        std::snprintf(why, sizeof why, "the control is at %ld %ld size %ld x %ld", got[0], got[1], got[2], got[3]);
        return Fail(why);
      }
    return true;
  }
  if (v == "type") {
    SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(arg.c_str()));
    return true;
  }
  // A page sets its texts and buttons one after the other: a state is
  // checked until it holds or a moment has passed.
  if (v == "expect") return Settles([&] { return Expect(control, arg); });
  if (v == "text") {
    return Settles([&] {
      std::string t = OneLine(WindowText(control));
      return t == arg ? true : Fail("the text is '" + t + "'");
    });
  }
  if (v == "contains") {
    return Settles([&] {
      std::string t = OneLine(WindowText(control));
      return t.find(arg) != std::string::npos ? true : Fail("the text is '" + t + "'");
    });
  }
  return Fail("unknown step");
}

}  // namespace

int RunWizardScript(DWORD timeout, const char* script_path, const char* shot_dir, HANDLE process,
                    DWORD pid) {
  std::ifstream script(script_path);
  if (!script) {
    std::printf("fail: cannot read %s\n", script_path);
    TerminateProcess(process, 99);
    return 2;
  }
  Session session(process, pid, shot_dir ? shot_dir : "");
  std::string line;
  while (std::getline(script, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (!session.Step(line)) {
      std::printf("fail: %s: %s\n", line.c_str(), session.why_.c_str());
      std::fflush(stdout);
      TerminateProcess(process, 99);
      return 1;
    }
    std::printf("ok: %s\n", line.c_str());
    std::fflush(stdout);
  }
  if (WaitForSingleObject(process, timeout) != WAIT_OBJECT_0) {
    std::printf("fail: the setup did not end\n");
    TerminateProcess(process, 99);
    return 3;
  }
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  std::printf("exit: %ld\n", static_cast<long>(code));
  return 0;
}

}  // namespace driver
