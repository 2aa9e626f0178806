// A program for launch scenarios: appends one line with its command line and
// current folder to NAME.log beside itself, and, while NAME.hold exists
// (at most 60 s), stays alive. "started-at=" and "ended-at=" lines give the
// system's millisecond count, so that tests can order programs.
#include <windows.h>

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  char self[MAX_PATH], log[MAX_PATH + 8], hold[MAX_PATH + 8], cwd[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  char* dot = std::strrchr(self, '.');
  if (dot) *dot = '\0';
  std::snprintf(log, sizeof log, "%s.log", self);
  std::snprintf(hold, sizeof hold, "%s.hold", self);
  GetCurrentDirectoryA(MAX_PATH, cwd);
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "args=%s|cwd=%s\nstarted-at=%lu\n", command_line, cwd, GetTickCount());
    std::fclose(f);
  }
  // While it stays it looks at its message queue, as a program with a window
  // does: the system then counts it as ready for input, and a starter that
  // only waits for that (WinExec) goes on while it stays.
  MSG msg;
  for (int i = 0; i < 600 && GetFileAttributesA(hold) != INVALID_FILE_ATTRIBUTES; ++i) {
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "ended\nended-at=%lu\n", GetTickCount());
    std::fclose(f);
  }
  return 0;
}
