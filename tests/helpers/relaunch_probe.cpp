// relaunch-probe SETUPFILE [SWITCHES]: takes the road of a run that ends with
// a restart pending and launches held back: loads the Package, selects
// language 0, applies the switches (/N clears the launch choice, /T names the
// folder installed to) and writes
// the truncated copy with its RunOnce entry. Prints "relaunch: 0|1", the
// copy's path and the RunOnce name counter afterwards.
#include <windows.h>

#include <cstdio>
#include <string>

#include "common/win32_host.h"
#include "engine/path_ops.h"
#include "package/package_loader.h"
#include "run/command_line.h"
#include "run/relaunch_win32.h"

using namespace tarnix;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: relaunch-probe SETUPFILE [SWITCHES]\n");
    return 2;
  }
  Win32Host host;
  auto* state = new SetupState;
  state->host = &host;
  std::string switches;
  for (int i = 2; i < argc; ++i) switches += std::string(i > 2 ? " " : "") + argv[i];
  ParseCommandLine(*state, switches.c_str());
  CopyText(state->setup_path, sizeof state->setup_path, argv[1]);
  if (!LoadPackage(*state)) {
    std::printf("error: the Package did not load\n");
    return 1;
  }
  SelectLanguage(*state, 0);
  // /T stands for the folder the installation went to.
  if (state->switches.folder_given) {
    CopyText(state->install_folder, sizeof state->install_folder, state->switches.install_folder);
    AddTrailingBackslash(state->install_folder, sizeof state->install_folder);
  }
  bool done = RelaunchFromTempCopy(*state, SW_SHOWNORMAL, true);
  std::printf("relaunch: %d\ncopy: %s\ncounter: %d\n", done ? 1 : 0, state->scratch_path,
              state->install.run_once_counter);
  FreePackage(*state);
  delete state;
  return 0;
}
