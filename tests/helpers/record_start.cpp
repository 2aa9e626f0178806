// A program for launch scenarios: appends one line with its command line and
// current folder to NAME.log beside itself, and, while NAME.hold exists
// (at most 60 s), stays alive.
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
    std::fprintf(f, "args=%s|cwd=%s\n", command_line, cwd);
    std::fclose(f);
  }
  for (int i = 0; i < 600 && GetFileAttributesA(hold) != INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
  if (FILE* f = std::fopen(log, "a")) {
    std::fprintf(f, "ended\n");
    std::fclose(f);
  }
  return 0;
}
