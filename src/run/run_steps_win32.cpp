#include "run/run_steps_win32.h"

#include <windows.h>


#include "actions/actions.h"
#include "common/process_start_win32.h"
#include "engine/installation.h"
#include "engine/target_path.h"

namespace tarnix {

void ScheduleOwnDeletion(SetupState& state) {
  GetModuleFileNameA(nullptr, state.target_path, kPathCapacity - 1);
  ReplaceAtRestart(state, nullptr, state.target_path);
}

void InstallScreenSaverItem(SetupState& state) {
  if (state.package.preview_mode || state.install_result != 0 || !state.install.screen_saver_item) return;
  ResolveTargetPath(state, FileItem(state.install.screen_saver_item, state.install.screen_saver_available));
  char rundll[kPathCapacity];
  if (!SystemProgramPath("rundll32.exe", rundll, sizeof rundll)) return;
  char command[kLongPathCapacity + kPathCapacity + 64];
  CopyText(command, sizeof command, "\"");
  AppendText(command, sizeof command, rundll);
  AppendText(command, sizeof command, "\" desk.cpl,InstallScreenSaver \"");
  if (AppendText(command, sizeof command, state.target_path) && AppendText(command, sizeof command, "\""))
    StartProcess(rundll, command, SW_SHOWNORMAL, false);
}

void RunFinalLaunches(SetupState& state) {
  if (state.package.preview_mode || state.restart_pending || state.aborted || state.install_result != 0)
    return;
  RunItems(state, 3, LaunchSelection::kAll, LaunchPhase::kNormal);
  if (state.switches.launch_choice) RunItems(state, 4, LaunchSelection::kProgramsOnly, LaunchPhase::kNormal);
}

void RunAfterRestartLaunches(SetupState& state) {
  for (int kind = 1; kind <= 3; ++kind) RunItems(state, kind, LaunchSelection::kAll, LaunchPhase::kAfterRestart);
  if (state.switches.launch_choice)
    RunItems(state, 4, LaunchSelection::kProgramsOnly, LaunchPhase::kAfterRestart);
}

}  // namespace tarnix
