// A library that records where it was loaded from: it appends its own path
// to loaded-libraries.txt beside the program that loaded it. Tests copy it
// under the name of a system library.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
  if (reason != DLL_PROCESS_ATTACH) return TRUE;
  char log[MAX_PATH + 32], line[MAX_PATH + 2];
  GetModuleFileNameA(nullptr, log, MAX_PATH);
  if (char* slash = strrchr(log, '\\')) lstrcpyA(slash + 1, "loaded-libraries.txt");
  DWORD n = GetModuleFileNameA(self, line, MAX_PATH);
  line[n++] = '\r';
  line[n++] = '\n';
  HANDLE file = CreateFileA(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TRUE;
  DWORD written = 0;
  WriteFile(file, line, n, &written, nullptr);
  CloseHandle(file);
  return TRUE;
}
