#include "common/process_start_win32.h"

#include <windows.h>

#include "common/win32_handles.h"

namespace tarnix {

bool StartProcess(const char* application, char* command_line, int show_command, bool wait,
                  unsigned long* exit_code, unsigned long wait_ms) {
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show_command);
  PROCESS_INFORMATION process = {};
  BOOL started = CreateProcessA(application, command_line, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                                nullptr, nullptr, &startup, &process);
  // A 16-bit program cannot be named as the application; its quoted path in
  // the command line still says exactly which file it is.
  if (!started && GetLastError() == ERROR_BAD_EXE_FORMAT)
    started = CreateProcessA(nullptr, command_line, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr,
                             nullptr, &startup, &process);
  if (!started) return false;
  UniqueKernelHandle thread(process.hThread), owner(process.hProcess);
  if (wait) {
    DWORD code = 0, started_at = GetTickCount();
    MSG msg;
    while (GetExitCodeProcess(process.hProcess, &code) && code == STILL_ACTIVE) {
      DWORD waited = GetTickCount() - started_at;
      if (wait_ms != INFINITE && waited >= wait_ms) break;
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
      MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, wait_ms == INFINITE ? INFINITE : wait_ms - waited,
                                QS_ALLINPUT);
    }
    if (exit_code) *exit_code = code;
  }
  return true;
}

}  // namespace tarnix
