// The setup program's entry: start-up, the roads of a run, shut-down.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <cstdlib>
#include <new>

#include "actions/launch_rules.h"
#include "background/background_window_win32.h"
#include "common/setup_state.h"
#include "common/system_library.h"
#include "common/win32_handles.h"
#include "engine/choice_rules.h"
#include "package/package_loader.h"
#include "package/settings_block.h"
#include "run/choice_switches.h"
#include "run/command_line.h"
#include "run/processor_features_win32.h"
#include "run/quiet_install_win32.h"
#include "run/relaunch_win32.h"
#include "run/restart_win32.h"
#include "run/run_steps_win32.h"
#include "run/windows_version_win32.h"
#include "wizard/markup_view_win32.h"
#include "wizard/restart_question_win32.h"
#include "wizard/wizard_host_win32.h"
#include "wizard/wizard_win32.h"

// A call of a pure virtual function is a programming error; ending the
// process here keeps the C++ library's verbose terminate handler (and its
// demangler) out of the image.
extern "C" void __cxa_pure_virtual() { ExitProcess(3); }

namespace tarnix {

namespace {

constexpr int kExitFailed = -1;
constexpr uint32_t kVisualStylesInClientAreas = 0x2;
constexpr DWORD kStylesOnFramesOnly = 1;  // STAP_ALLOW_NONCLIENT

// What the Win32 side of a run holds besides the SetupState.
struct Runtime {
  SetupState* state = nullptr;
  WizardHost host;
  UniqueModule uxtheme;
  UniqueModule rich_edit;
  using SetThemeAppPropertiesFn = void(WINAPI*)(DWORD);
  SetThemeAppPropertiesFn set_theme_app_properties = nullptr;
  bool ole_initialised = false;
};

// Brings an already running setup to the front. True when there is one.
bool ActivateRunningSetup() {
  HWND other = FindWindowA(kBackgroundClass, nullptr);
  if (other == nullptr) return false;
  HWND popup = GetLastActivePopup(other);
  BringWindowToTop(other);
  if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
  if (popup != nullptr && popup != other) BringWindowToTop(popup);
  SetForegroundWindow(popup ? popup : other);
  return true;
}

// Another setup is running and this run is quiet: it may not bring that one
// to the front and end with 0 as an interactive start does, because a
// deployment would take that for an installation.
bool QuietRunMeetsOtherSetup(const char* command_line) {
  if (FindWindowA(kBackgroundClass, nullptr) == nullptr) return false;
  SetupState probe;
  ParseCommandLine(probe, command_line);
  return probe.switches.quiet;
}

bool InitSetup(Runtime& rt, HINSTANCE instance) {
  if (ActivateRunningSetup()) return false;

  // The state holds the fixed path buffers; it lives on the heap like every
  // other buffer of the run.
  void* memory = std::calloc(1, sizeof(SetupState));
  if (memory == nullptr) return true;  // reported by WinMain as a failed start
  rt.state = new (memory) SetupState;
  SetupState& s = *rt.state;
  s.host = &rt.host;
  rt.host.state = &s;
  rt.host.ui.instance = instance;
  s.current_language = -1;

  WindowsVersion v = ClassifyRunningWindows();
  s.platform_bit = v.platform_bit;
  s.nt = v.nt;
  s.nt4 = v.nt4;
  UseProcessorFeatures();

  rt.ole_initialised = SUCCEEDED(OleInitialize(nullptr));
  rt.uxtheme.reset(LoadSystemLibrary("uxtheme.dll"));
  if (rt.uxtheme)
    rt.set_theme_app_properties = LookUpFunction<Runtime::SetThemeAppPropertiesFn>(
        rt.uxtheme.get(), "SetThemeAppProperties");
  InitCommonControls();
  rt.rich_edit.reset(LoadSystemLibrary("RICHED20.DLL"));
  rt.host.ui.rich_edit_2 = rt.rich_edit.valid();
  if (!rt.rich_edit) rt.rich_edit.reset(LoadSystemLibrary("RICHED32.DLL"));

  GetModuleFileNameA(nullptr, s.setup_path, sizeof s.setup_path - 1);
  BindWizard(s);
  return true;
}

void ShutdownSetup(Runtime& rt) {
  ClearLinkRegistry();
  if (rt.state) {
    rt.state->~SetupState();
    std::free(rt.state);
    rt.state = nullptr;
  }
  rt.rich_edit.reset();
  rt.uxtheme.reset();
  if (rt.ole_initialised) OleUninitialize();
}

// Restricts visual styles to frames and captions unless the Package asks
// for them in the client areas too.
void ApplyVisualStyles(Runtime& rt) {
  if ((SettingsSecondFlags(*rt.state) & kVisualStylesInClientAreas) == 0 && rt.set_theme_app_properties)
    rt.set_theme_app_properties(kStylesOnFramesOnly);
}

void BringToFront(SetupState& s) {
  UiState& ui = Ui(s);
  HWND front = ui.wizard ? ui.wizard : ui.background;
  if (ui.background) SetForegroundWindow(ui.background);
  if (front) SetForegroundWindow(front);
}

// A pending restart: the launches held back for after it, and the question.
// True when Windows is being restarted.
bool OfferRestart(SetupState& s, int show_command) {
  if (!s.restart_pending || s.install_result != 0) return false;
  if (!s.package.preview_mode && !s.aborted && NeedsRunAfterRestart(s))
    RelaunchFromTempCopy(s, show_command, true);
  HWND owner = Ui(s).wizard ? Ui(s).wizard : Ui(s).background;
  if (AskRestart(s, owner) != IDOK || s.package.preview_mode) return false;
  return RestartWindows(s);
}

// Destroys the windows and lets them go: the background window posts the
// quit message when it is destroyed.
void CloseWindows(SetupState& s) {
  UiState& ui = Ui(s);
  if (ui.background == nullptr) return;
  DestroyWindow(ui.background);
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ui.background = nullptr;
  ui.wizard = nullptr;
}

bool LoadAndLog(SetupState& s) {
  bool loaded = LoadPackage(s);
  LogPackageRead(s, loaded);
  if (loaded) InitChoices(s);
  return loaded;
}

// The roads of a run once the log is open.
int RunRoads(Runtime& rt, int show_command) {
  SetupState& s = *rt.state;
  if (s.switches.relaunched_copy) ScheduleOwnDeletion(s);

  if (s.switches.after_restart != 0) {
    if (!LoadAndLog(s)) return kExitFailed;
    SelectLanguage(s, s.switches.after_restart - 1);
    RunAfterRestartLaunches(s);
    return s.install_result;
  }
  if (s.switches.quiet) {
    // No windows at all, and no relaunch: the copy's command line would not
    // carry the quiet switches on, and nobody is there to change disks.
    if (!LoadAndLog(s)) return kExitFailed;
    ApplyFolderSwitch(s);
    if (int code = ApplyChoiceSwitches(s); code != 0) return code;
    return RunQuietInstallation(s);
  }
  if (!RegisterBackgroundClass(s)) return kExitFailed;
  // From a removable disk or CD the run goes on from a copy, so that the disk
  // can be changed for the volumes.
  if (!s.switches.relaunched_copy && StartedFromRemovableMedia() &&
      RelaunchFromTempCopy(s, show_command, false))
    return 0;
  if (!LoadAndLog(s)) return kExitFailed;
  ApplyFolderSwitch(s);
  if (int code = ApplyChoiceSwitches(s); code != 0) return code;
  ApplyVisualStyles(rt);
  if (!CreateBackgroundWindow(s, WizardDialogProc)) return kExitFailed;
  BringToFront(s);
  RunWizard(s);

  InstallScreenSaverItem(s);
  // The wizard in full-screen mode is a window of its own: it goes with the
  // background instead of staying as an empty frame.
  if (Ui(s).wizard) ShowWindow(Ui(s).wizard, SW_HIDE);
  if (Ui(s).background) ShowWindow(Ui(s).background, SW_HIDE);
  if (OfferRestart(s, show_command)) return s.install_result;
  CloseWindows(s);
  RunFinalLaunches(s);
  return s.install_result;
}

int Run(Runtime& rt, const char* command_line, int show_command) {
  SetupState& s = *rt.state;
  s.screen_width = GetSystemMetrics(SM_CXSCREEN);
  s.screen_height = GetSystemMetrics(SM_CYSCREEN);
  ParseCommandLine(s, command_line);
  if (int code = StartInstallLog(s, command_line); code != 0) return code;
  int code = RunRoads(rt, show_command);
  if (s.restart_pending) code = kExitRestartPending;
  EndInstallLog(s, code);
  return code;
}

}  // namespace

}  // namespace tarnix

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show_command) {
  using namespace tarnix;
  HardenLibrarySearch();
  if (QuietRunMeetsOtherSetup(command_line)) return kExitOtherSetupRunning;
  Runtime rt;
  if (!InitSetup(rt, instance)) return 0;
  int code = kExitFailed;
  if (rt.state != nullptr) {
    code = Run(rt, command_line, show_command);
    if (rt.state->package.loaded) FreePackage(*rt.state);
    if (rt.state->restart_pending) code = kExitRestartPending;
  }
  ShutdownSetup(rt);
  return code;
}
