// Drives the setup program under Wine for the end-to-end tests: starts it,
// answers its message boxes, and reports what it saw and the exit code.
// Every wait is bounded, so a stuck setup fails a test instead of hanging.
//
//   test-driver run TIMEOUT_MS ANSWERS -- PROGRAM [ARGUMENTS]
//     Starts PROGRAM. Each message box it shows is reported as
//     "box: <caption>|<text>" and answered with the next button of ANSWERS
//     (comma-separated control ids, e.g. "1,7"; "-" for none: boxes are then
//     answered with OK). Prints "exit: N" with the signed exit code.
//   test-driver wizard TIMEOUT_MS SCRIPT SHOTDIR -- PROGRAM [ARGUMENTS]
//     Starts PROGRAM and goes through its wizard as SCRIPT says (see
//     wizard_driver.cpp); SHOTDIR is where screenshots are asked for, "-"
//     for none.
//   test-driver attach TIMEOUT_MS SCRIPT SHOTDIR
//     The same for a setup that is already running (one that another
//     started, such as a relaunched copy): waits for its window first.
//   test-driver hold TIMEOUT_MS READY_FILE STOP_FILE
//     Opens a window of the setup's class, writes READY_FILE, and keeps the
//     window until STOP_FILE exists; then prints "front: yes|no", whether the
//     window is in front.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/wizard_driver.h"

namespace {

struct Found {
  DWORD process;
  HWND box;
};

BOOL CALLBACK FindBox(HWND hwnd, LPARAM lp) {
  auto* f = reinterpret_cast<Found*>(lp);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  char cls[64] = {};
  GetClassNameA(hwnd, cls, sizeof cls);
  // A message box, not the wizard's dialog: it has the box's text control.
  if (pid == f->process && std::strcmp(cls, "#32770") == 0 && IsWindowVisible(hwnd) &&
      GetDlgItem(hwnd, 0xFFFF) != nullptr) {
    f->box = hwnd;
    return FALSE;
  }
  return TRUE;
}

std::string Text(HWND hwnd) {
  char buf[2048] = {};
  SendMessageA(hwnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
  return buf;
}

std::string OneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

void Answer(HWND box, int id) {
  HWND button = GetDlgItem(box, id);
  if (button) {
    SendMessageA(button, BM_CLICK, 0, 0);
  } else {
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
  }
}

bool Start(int argc, char** argv, PROCESS_INFORMATION* pi) {
  std::string command;
  for (int i = 0; i < argc; ++i) {
    if (i) command += ' ';
    // A switch that carries its own quotes (/GROUP="My Tools") stands as
    // a user would type it.
    bool quote = std::strchr(argv[i], ' ') != nullptr && std::strchr(argv[i], '"') == nullptr;
    command += quote ? "\"" + std::string(argv[i]) + "\"" : std::string(argv[i]);
  }
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  std::vector<char> line(command.begin(), command.end());
  line.push_back('\0');
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, pi)) {
    std::printf("error: cannot start %s (%lu)\n", argv[0], GetLastError());
    return false;
  }
  return true;
}

int Run(DWORD timeout, const char* answers, int argc, char** argv) {
  std::vector<int> ids;
  std::vector<std::string> holds;  // per answer, the file it waits for
  std::string hold;
  for (const char* p = answers; *p && std::strcmp(answers, "-") != 0;) {
    const char* comma = std::strchr(p, ',');
    if (*p == '@') {
      hold.assign(p + 1, comma ? comma : p + std::strlen(p));
    } else {
      ids.push_back(std::atoi(p));
      holds.push_back(hold);
      hold.clear();
    }
    if (!comma) break;
    p = comma + 1;
  }
  PROCESS_INFORMATION pi = {};
  if (!Start(argc, argv, &pi)) return 2;
  size_t next_answer = 0;
  DWORD start = GetTickCount();
  HWND last_box = nullptr;
  for (;;) {
    if (WaitForSingleObject(pi.hProcess, 50) == WAIT_OBJECT_0) break;
    if (GetTickCount() - start > timeout) {
      std::printf("error: timeout\n");
      TerminateProcess(pi.hProcess, 99);
      return 3;
    }
    Found f{pi.dwProcessId, nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&f));
    if (!f.box || f.box == last_box) continue;
    Sleep(100);  // let the box finish drawing its controls
    std::printf("box: %s|%s\n", Text(f.box).c_str(), OneLine(Text(GetDlgItem(f.box, 0xFFFF))).c_str());
    std::fflush(stdout);
    int id = IDOK;
    if (next_answer < ids.size()) {
      const std::string& wait_for = holds[next_answer];
      while (!wait_for.empty() && GetFileAttributesA(wait_for.c_str()) == INVALID_FILE_ATTRIBUTES &&
             GetTickCount() - start <= timeout)
        Sleep(50);
      id = ids[next_answer++];
    }
    Answer(f.box, id);
    last_box = f.box;
  }
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  std::printf("exit: %ld\n", static_cast<long>(code));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return 0;
}

LRESULT CALLBACK HoldProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProcA(hwnd, msg, wp, lp);
}

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

int Hold(DWORD timeout, const char* ready, const char* stop) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = HoldProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TarnixClass";
  RegisterClassA(&wc);
  wc.lpszClassName = "TarnixOther";
  RegisterClassA(&wc);
  HWND mine = CreateWindowA("TarnixClass", "Setup already running", WS_OVERLAPPEDWINDOW, 10, 10,
                            300, 200, nullptr, nullptr, wc.hInstance, nullptr);
  HWND other = CreateWindowA("TarnixOther", "Other", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200, nullptr,
                             nullptr, wc.hInstance, nullptr);
  ShowWindow(mine, SW_SHOW);
  ShowWindow(other, SW_SHOW);
  SetForegroundWindow(other);  // the setup's window starts behind another
  HANDLE f = CreateFileA(ready, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(f);
  DWORD start = GetTickCount();
  std::printf("front before: %s\n", GetForegroundWindow() == mine ? "yes" : "no");
  auto pump = [] {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    Sleep(20);
  };
  while (!Exists(stop) && GetTickCount() - start < timeout) pump();
  // The activation reaches this thread through the window system a moment
  // after the other setup has ended, later still on a loaded machine.
  for (DWORD settle = GetTickCount(); GetForegroundWindow() != mine && GetTickCount() - settle < 3000;) pump();
  std::printf("front: %s\n", GetForegroundWindow() == mine ? "yes" : "no");
  DestroyWindow(other);
  DestroyWindow(mine);
  return 0;
}

}  // namespace

int Wizard(DWORD timeout, const char* script, const char* shot_dir, int argc, char** argv) {
  PROCESS_INFORMATION pi = {};
  if (!Start(argc, argv, &pi)) return 2;
  int r = driver::RunWizardScript(timeout, script, std::strcmp(shot_dir, "-") == 0 ? nullptr : shot_dir,
                                  pi.hProcess, pi.dwProcessId);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return r;
}

int Attach(DWORD timeout, const char* script, const char* shot_dir) {
  HWND window = nullptr;
  for (DWORD start = GetTickCount(); !window && GetTickCount() - start < timeout; Sleep(50))
    window = FindWindowA("TarnixClass", nullptr);
  if (window == nullptr) {
    std::printf("fail: no setup is running\n");
    return 3;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, pid);
  if (process == nullptr) {
    std::printf("fail: cannot open the setup's process (%lu)\n", GetLastError());
    return 3;
  }
  int r = driver::RunWizardScript(timeout, script, std::strcmp(shot_dir, "-") == 0 ? nullptr : shot_dir,
                                  process, pid);
  CloseHandle(process);
  return r;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "attach") == 0)
    return Attach(static_cast<DWORD>(std::atol(argv[2])), argv[3], argv[4]);
  if (argc >= 7 && std::strcmp(argv[1], "wizard") == 0 && std::strcmp(argv[5], "--") == 0)
    return Wizard(static_cast<DWORD>(std::atol(argv[2])), argv[3], argv[4], argc - 6, argv + 6);
  if (argc >= 6 && std::strcmp(argv[1], "run") == 0 && std::strcmp(argv[4], "--") == 0)
    return Run(static_cast<DWORD>(std::atol(argv[2])), argv[3], argc - 5, argv + 5);
  if (argc == 5 && std::strcmp(argv[1], "hold") == 0)
    return Hold(static_cast<DWORD>(std::atol(argv[2])), argv[3], argv[4]);
  std::fprintf(stderr, "usage: test-driver run TIMEOUT_MS ANSWERS -- PROGRAM [ARGS]\n"
                       "       test-driver wizard TIMEOUT_MS SCRIPT SHOTDIR -- PROGRAM [ARGS]\n"
                       "       test-driver attach TIMEOUT_MS SCRIPT SHOTDIR\n"
                       "       test-driver hold TIMEOUT_MS READY_FILE STOP_FILE\n");
  return 2;
}
