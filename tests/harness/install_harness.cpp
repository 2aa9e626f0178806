// install-harness SETUPFILE [SWITCHES]: runs a whole installation from a
// setup file without the wizard, with the real loader, engine and actions,
// showing message boxes as the setup would. Language 0 is selected. The exit
// code is the run's: the installation result, or -2 with a restart pending.
#include <windows.h>
#include <ole2.h>
#include <psapi.h>

#include <cstdio>
#include <new>
#include <string>

#include "actions/actions.h"
#include "common/system_library.h"
#include "common/win32_host.h"
#include "engine/choice_rules.h"
#include "engine/installation.h"
#include "package/package_loader.h"
#include "run/command_line.h"
#include "run/processor_features_win32.h"
#include "run/run_steps_win32.h"
#include "run/windows_version_win32.h"

using namespace tarnix;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: install-harness SETUPFILE [SWITCHES]\n");
    return 2;
  }
  HardenLibrarySearch();
  OleInitialize(nullptr);
  Win32Host host;
  auto* state = new SetupState;
  SetupState& s = *state;
  s.host = &host;
  WindowsVersion v = ClassifyRunningWindows();
  s.platform_bit = v.platform_bit;
  s.nt = v.nt;
  s.nt4 = v.nt4;
  UseProcessorFeatures();
  GetFullPathNameA(argv[1], sizeof s.setup_path, s.setup_path, nullptr);
  std::string switches;
  for (int i = 2; i < argc; ++i) switches += std::string(i > 2 ? " " : "") + argv[i];
  static ChoiceState choices;
  s.choices = &choices;
  ParseCommandLine(s, switches.c_str());

  int code = -1;
  if (LoadPackage(s)) {
    SelectLanguage(s, 0);
    InitChoices(s);
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    RunInstallation(s, kInstallActions);
    QueryPerformanceCounter(&end);
    // The finish page starts run kind 2; the rest follows after the wizard.
    if (s.install_result == 0) RunItems(s, 2, LaunchSelection::kAll, LaunchPhase::kNormal);
    InstallScreenSaverItem(s);
    RunFinalLaunches(s);
    code = s.restart_pending ? -2 : s.install_result;
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    std::printf("seconds: %.3f peak-working-set: %lu\n",
                double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart),
                static_cast<unsigned long>(memory.PeakWorkingSetSize));
    std::printf("result: %d restart: %d\n", s.install_result, s.restart_pending ? 1 : 0);
    FileItem it = FirstFileItem(s);
    for (uint32_t i = 0; i < s.item_count && it.valid(); ++i, it = NextFileItem(it))
      std::printf("outcome: %s %u\n", FileItemString(it, 0), it.status());
    FreePackage(s);
  }
  delete state;
  OleUninitialize();
  return code;
}
