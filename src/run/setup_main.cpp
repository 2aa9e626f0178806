// The setup program's entry: start-up, the roads of a run, shut-down.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>

#include <cstdlib>
#include <new>

#include "actions/actions.h"
#include "actions/launch_rules.h"
#include "background/background_window_win32.h"
#include "common/display_dpi_win32.h"
#include "common/install_log.h"
#include "common/path_names.h"
#include "common/setup_state.h"
#include "common/single_setup_win32.h"
#include "common/system_library.h"
#include "common/win32_handles.h"
#include "engine/choice_rules.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "package/package_loader.h"
#include "package/settings_block.h"
#include "run/upgrade_win32.h"
#include "run/choice_switches.h"
#include "run/command_line.h"
#include "run/processor_features_win32.h"
#include "run/quiet_install_win32.h"
#include "run/run_language_win32.h"
#include "run/relaunch_win32.h"
#include "run/language_dialog_win32.h"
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
  UniqueKernelHandle setup_lock;
  bool holds_setup_lock = false;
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

// The copy that a relaunch starts waits this long for the run that started
// it to end.
constexpr unsigned long kRelaunchedCopyWait = 30000;

// Takes the one-setup-at-a-time lock, or ends the run: 0 when another
// setup's window was brought to the front (an interactive start), else -4.
// A quiet run may not end with 0 there, because a deployment would take that
// for an installation.
int ClaimSetup(Runtime& rt) {
  SetupState& s = *rt.state;
  bool window = FindWindowA(kBackgroundClass, nullptr) != nullptr;
  if (!window) {
    rt.holds_setup_lock =
        TakeSetupLock(&rt.setup_lock, s.switches.relaunched_copy ? kRelaunchedCopyWait : 0);
    if (rt.holds_setup_lock) return 0;
  }
  LogLine(s, "start").Text(window ? "another setup's window is open" : "another setup is running");
  if (s.switches.quiet) return kExitOtherSetupRunning;
  if (ActivateRunningSetup()) return 0;
  // A setup without a window (a quiet one) is installing: say so instead of
  // ending without a word.
  MessageBoxA(nullptr,
              "Another installation is running on this computer.\n\n"
              "Start this setup again when it has ended.",
              "Setup", MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
  return kExitOtherSetupRunning;
}

void InitSetup(Runtime& rt, HINSTANCE instance) {
  // The state holds the fixed path buffers; it lives on the heap like every
  // other buffer of the run.
  void* memory = std::calloc(1, sizeof(SetupState));
  if (memory == nullptr) return;  // reported by WinMain as a failed start
  rt.state = new (memory) SetupState;
  SetupState& s = *rt.state;
  // The choices the Package offers and the run makes, on the heap too.
  if (void* choices = std::calloc(1, sizeof(ChoiceState))) s.choices = new (choices) ChoiceState;
  s.host = &rt.host;
  rt.host.state = &s;
  rt.host.ui.instance = instance;
  rt.host.ui.dpi = DisplayScaleDpi();  // before any window: every length follows it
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
  LoadCommonControls();
  rt.rich_edit.reset(LoadSystemLibrary("RICHED20.DLL"));
  rt.host.ui.rich_edit_2 = rt.rich_edit.valid();
  if (!rt.rich_edit) rt.rich_edit.reset(LoadSystemLibrary("RICHED32.DLL"));

  GetModuleFileNameA(nullptr, s.setup_path, sizeof s.setup_path - 1);
  BindWizard(s);
}

void ShutdownSetup(Runtime& rt) {
  ClearLinkRegistry();
  if (rt.holds_setup_lock) ReleaseMutex(rt.setup_lock.get());
  rt.setup_lock.reset();
  if (rt.state) {
    if (ChoiceState* choices = rt.state->choices) {
      choices->~ChoiceState();
      std::free(choices);
    }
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
// quit message when it is destroyed. Windows destroyed earlier posted it
// then; a drain of the queue may have taken it already.
void CloseWindows(SetupState& s) {
  UiState& ui = Ui(s);
  if (ui.background != nullptr) {
    ui.quit_taken = false;
    DestroyWindow(ui.background);
  } else if (ui.quit_taken) {
    return;
  }
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  ui.background = nullptr;
  ui.wizard = nullptr;
}

// A run that installed nothing takes back the folders made for it: those of
// the folder page before a Cancel, or of the checks before a failure. A run
// that installed has nothing of them left to take back, or must keep them.
void TakeBackUnusedFolders(SetupState& s) {
  if ((s.install_result != kResultOk || !s.install.started) && s.install.journal.count() != 0)
    UndoJournal(s, kInstallActions, "");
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
    // The folder installed to, which the default one need not be.
    if (s.switches.folder_given) {
      ApplyFolderSwitch(s);
      AddTrailingBackslash(s.install_folder, sizeof s.install_folder);
    }
    if (int code = ApplyChoiceSwitches(s); code != 0) return code;
    RunAfterRestartLaunches(s);
    return s.install_result;
  }
  if (s.switches.quiet) {
    // No windows at all, and no relaunch: nobody is there to change disks,
    // and the exit code must be the installation's own.
    if (!LoadAndLog(s)) return kExitFailed;
    if (!ChooseRunLanguage(s)) return kExitBadCommandLine;
    InstalledProduct installed;
    FindInstalledProduct(s, &installed);
    if (RefusesDowngrade(s, installed)) return kExitNewerVersionInstalled;
    TakeOverInstalledProduct(s, installed);
    ApplyFolderSwitch(s);
    if (int code = ApplyChoiceSwitches(s); code != 0) return code;
    int code = RunQuietInstallation(s);
    TakeBackUnusedFolders(s);
    return code;
  }
  if (!RegisterBackgroundClass(s)) return kExitFailed;
  // From a removable disk or CD the run goes on from a copy, so that the disk
  // can be changed for the volumes. The copy takes the lock over (the
  // system waits for a new program to be ready before the relaunch returns).
  if (!s.switches.relaunched_copy && StartedFromRemovableMedia()) {
    ReleaseMutex(rt.setup_lock.get());
    rt.holds_setup_lock = false;
    if (RelaunchFromTempCopy(s, show_command, false)) return 0;
    rt.holds_setup_lock = TakeSetupLock(&rt.setup_lock, 0);
    if (!rt.holds_setup_lock) return kExitOtherSetupRunning;
  }
  if (!LoadAndLog(s)) {
    // Before its texts the Package has no words of its own: a cut download
    // must not end without one. A program without a Package stays silent.
    if (s.package.unreadable)
      MessageBoxA(nullptr,
                  "This setup file is damaged or incomplete.\n\n"
                  "Download or copy it again, then start it again.",
                  "Setup", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
    return kExitFailed;
  }
  // A wizard has a person at the screen: a language it lacks is no reason
  // to stop, the automatic choice stands.
  const bool language_given = s.switches.language_given;
  if (!ChooseRunLanguage(s)) {
    s.switches.language_given = false;
    ChooseRunLanguage(s);
  }
  // Cancelling the question leaves as a Cancel on the welcome page does.
  if (WantsLanguageDialog(s, language_given) && !AskRunLanguage(s)) return 0;
  InstalledProduct installed;
  FindInstalledProduct(s, &installed);
  if (RefusesDowngrade(s, installed)) return kExitNewerVersionInstalled;
  TakeOverInstalledProduct(s, installed);
  ApplyFolderSwitch(s);
  if (int code = ApplyChoiceSwitches(s); code != 0) return code;
  ApplyVisualStyles(rt);
  if (!CreateBackgroundWindow(s, WizardDialogProc)) return kExitFailed;
  BringToFront(s);
  RunWizard(s);
  TakeBackUnusedFolders(s);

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
  int code = kExitBadCommandLine;
  if (!RefuseBadCommandLine(s)) {
    // The run after a restart only starts programs: it may meet a setup
    // that the user started meanwhile.
    code = s.switches.after_restart != 0 ? 0 : ClaimSetup(rt);
    if (code == 0 && (s.switches.after_restart != 0 || rt.holds_setup_lock)) {
      code = RunRoads(rt, show_command);
      code = FinalExitCode(code, s.install_result, s.restart_pending);
    }
  }
  EndInstallLog(s, code);
  return code;
}

}  // namespace

}  // namespace tarnix

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR command_line, int show_command) {
  using namespace tarnix;
  // A drive without a medium (a typed "A:", a volume looked for on an empty
  // drive) fails the call instead of raising the system's box.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  HardenLibrarySearch();
  // Paths and the Package's names are in the system's code page.
  SetLeadByteTest([](unsigned char c) { return IsDBCSLeadByte(c) != 0; });
  Runtime rt;
  InitSetup(rt, instance);
  int code = kExitFailed;
  if (rt.state != nullptr) {
    code = Run(rt, command_line, show_command);
    if (rt.state->package.loaded) FreePackage(*rt.state);
  }
  ShutdownSetup(rt);
  return code;
}
