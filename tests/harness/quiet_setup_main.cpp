// quiet-setup.exe: a stand-in for setup.exe's run control while its wizard
// is built, for the scenarios of the unattended installation. Packed as the
// stub of a setup file, it starts as setup.exe will: it reads its own
// Package, takes /Q, /T and /L with the other switches, and installs
// quietly through RunQuietInstallation; without /Q it installs as the
// installation harness does (questions as message boxes). Its exit code is
// the run's.
//
// With TARNIX_WINDOW_REPORT set in the environment, the class of every
// window the program creates is written to that file, one a line.
#include <windows.h>
#include <ole2.h>

#include <cstdlib>
#include <new>

#include "common/system_library.h"
#include "common/win32_host.h"
#include "engine/installation.h"
#include "package/package_loader.h"
#include "run/command_line.h"
#include "run/processor_features_win32.h"
#include "run/quiet_install_win32.h"
#include "run/windows_version_win32.h"

extern "C" void __cxa_pure_virtual() { ExitProcess(3); }

namespace {

HANDLE g_report = INVALID_HANDLE_VALUE;

void Report(const char* text) {
  DWORD n = 0;
  WriteFile(g_report, text, lstrlenA(text), &n, nullptr);
}

LRESULT CALLBACK WatchWindows(int code, WPARAM wp, LPARAM lp) {
  if (code == HCBT_CREATEWND && g_report != INVALID_HANDLE_VALUE) {
    const CREATESTRUCTA* cs = reinterpret_cast<CBT_CREATEWNDA*>(lp)->lpcs;
    char name[80];
    if (HIWORD(reinterpret_cast<ULONG_PTR>(cs->lpszClass)) == 0)
      wsprintfA(name, "#%u", static_cast<unsigned>(LOWORD(reinterpret_cast<ULONG_PTR>(cs->lpszClass))));
    else
      lstrcpynA(name, cs->lpszClass, sizeof name);
    Report("window: ");
    Report(name);
    Report("\r\n");
  }
  return CallNextHookEx(nullptr, code, wp, lp);
}

void WatchWindowCreation() {
  char path[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("TARNIX_WINDOW_REPORT", path, sizeof path);
  if (n == 0 || n >= sizeof path) return;
  g_report = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (g_report != INVALID_HANDLE_VALUE)
    SetWindowsHookExA(WH_CBT, WatchWindows, nullptr, GetCurrentThreadId());
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  using namespace tarnix;
  HardenLibrarySearch();
  WatchWindowCreation();
  OleInitialize(nullptr);
  void* memory = std::calloc(1, sizeof(SetupState));
  if (memory == nullptr) return -1;
  SetupState& s = *new (memory) SetupState;
  Win32Host host;
  s.host = &host;
  WindowsVersion v = ClassifyRunningWindows();
  s.platform_bit = v.platform_bit;
  s.nt = v.nt;
  s.nt4 = v.nt4;
  UseProcessorFeatures();
  GetModuleFileNameA(nullptr, s.setup_path, sizeof s.setup_path - 1);

  ParseCommandLine(s, command_line);
  int code = StartInstallLog(s, command_line);
  if (code == 0) {
    bool loaded = LoadPackage(s);
    LogPackageRead(s, loaded);
    code = -1;
    if (loaded) {
      ApplyFolderSwitch(s);
      if (s.switches.quiet) {
        code = RunQuietInstallation(s);
      } else {
        RunInstallation(s);
        code = s.restart_pending ? kExitRestartPending : s.install_result;
      }
      FreePackage(s);
    }
    EndInstallLog(s, code);
  }
  s.~SetupState();
  std::free(memory);
  OleUninitialize();
  if (g_report != INVALID_HANDLE_VALUE) CloseHandle(g_report);
  return code;
}
