#include "run/quiet_install_win32.h"

#include <windows.h>

#include "actions/actions.h"
#include "common/file_version_win32.h"
#include "common/install_log.h"
#include "engine/install_result.h"
#include "engine/installation.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "run/command_line.h"

namespace tarnix {

namespace {

// One log per process.
InstallLog g_log;

void Now(LogTime* t) {
  SYSTEMTIME s;
  GetLocalTime(&s);
  *t = {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds};
}
uint32_t Ticks() { return GetTickCount(); }
void Flush(FileHandle file) { FlushFileBuffers(reinterpret_cast<HANDLE>(file)); }

// The program's own version from its version resource, as "1.2.3.4".
void ProgramVersion(const char* program, char* out, size_t capacity) {
  CopyText(out, capacity, "unknown");
  FileVersion version;
  if (!ReadFileVersion(program, &version) || !version.has_fixed) return;
  out[0] = '\0';
  const unsigned long parts[] = {HIWORD(version.ms), LOWORD(version.ms),
                                 HIWORD(version.ls), LOWORD(version.ls)};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) AppendText(out, capacity, ".");
    AppendNumber(out, capacity, parts[i]);
  }
}

bool HasItemsOfLaterRunKinds(SetupState& state) {
  FileItem it = FirstFileItem(state);
  for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it))
    if ((it.flags() & item::kScreenSaver) || it.run_kind() > 1) return true;
  return false;
}

}  // namespace

int StartInstallLog(SetupState& state, const char* command_line) {
  if (state.switches.log_path[0] == '\0') return 0;
  LogClock clock;
  clock.now = Now;
  clock.ticks = Ticks;
  clock.flush = Flush;
  // A relaunched copy goes on with the log of the run that started it.
  if (!g_log.Open(state.switches.log_path, clock, state.switches.relaunched_copy)) return kExitLogUnopenable;
  state.log = &g_log;

  char program[kPathCapacity] = {};
  GetModuleFileNameA(nullptr, program, sizeof program - 1);
  char version[64];
  ProgramVersion(program, version, sizeof version);
  OSVERSIONINFOA os = {};
  os.dwOSVersionInfoSize = sizeof os;
  GetVersionExA(&os);
  LogLine(state, "start")
      .Text(program)
      .Text(", version ")
      .Text(version)
      .Text(", command line ")
      .Quoted(command_line ? command_line : "")
      .Text(", Windows ")
      .Number(static_cast<long>(os.dwMajorVersion))
      .Text(".")
      .Number(static_cast<long>(os.dwMinorVersion))
      .Text(".")
      .Number(static_cast<long>(os.dwBuildNumber & 0xFFFF))
      .Text(os.dwPlatformId == VER_PLATFORM_WIN32_NT ? " (NT family)" : " (Windows 95 family)")
      .Text(", platform bit ")
      .Hex(state.platform_bit)
      .Text(state.switches.quiet ? ", quiet" : "");
  return 0;
}

void LogPackageRead(SetupState& state, bool loaded) {
  LogLine line(state, "package");
  if (!line.active()) return;
  line.Text(state.setup_path);
  if (!loaded) {
    line.Text(": not loaded (missing, damaged or incomplete)");
    return;
  }
  line.Text(": products ");
  for (int i = 0; i < state.package.language_count; ++i) {
    const char* product = LanguageField(state.package.languages[i].block.view(), language::kProductName);
    if (i > 0) line.Text(", ");
    line.Quoted(product ? product : "");
  }
  line.Text("; languages ").Number(state.package.language_count).Text(", language ").Number(
      state.current_language);
  line.Text("; items ").Number(static_cast<long>(state.item_count));
  line.Text("; default folder ").Text(state.install_folder);
}

void ApplyFolderSwitch(SetupState& state) {
  if (!state.switches.folder_given) return;
  CopyText(state.install_folder, sizeof state.install_folder, state.switches.install_folder);
  state.install.folder_approved = false;
  LogLine(state, "folder").Text(state.install_folder).Text(" (/T)");
}

int RunQuietInstallation(SetupState& state) {
  InstallState& in = state.install;
  // The folder page's checks, without its questions: a folder that cannot
  // be made or entered, or too little room, ends the run.
  in.folder_approved = false;
  state.install_result = ValidateInstallFolder(state);
  LogLine(state, "folder").Text(state.install_folder).Text(state.install_result == 0 ? ": valid" : ": invalid");
  if (state.install_result != 0) return state.install_result;
  if (CheckDiskSpace(state)) {
    LogLine(state, "folder").Text(state.install_folder).Text(": too little free space");
    state.install_result = kResultLowSpace;
    return state.install_result;
  }
  // The ready page's question about read-only files: a quiet run goes on,
  // as it does when the Package has no such question.
  if (in.read_only_targets) {
    const char* question = GetText(state, group::kMessages, message::kOverwriteReadOnly);
    if (*question != '\0') AskMessage(state, question, kMbQuestion, kIdYes);
  }
  in.folder_approved = true;

  if (CheckBeforeCopying(state)) {
    while (ExtractNextItem(state, kInstallActions))
      if (state.host) state.host->PumpMessages();
    FinishInstallation(state, kInstallActions);
  }
  if (HasItemsOfLaterRunKinds(state))
    LogLine(state, "launch").Text("launches after the installation and the screen saver left out (quiet)");
  return state.install_result;
}

bool RefuseBadCommandLine(SetupState& state) {
  const CommandLineState& sw = state.switches;
  if (sw.problem == SwitchProblem::kNone) return false;
  LogLine(state, "command line")
      .Text(SwitchProblemName(sw.problem))
      .Text(" ")
      .Quoted(sw.bad_switch)
      .Text(sw.quiet ? "; nothing installed" : "; ignored");
  return sw.quiet;
}

void EndInstallLog(SetupState& state, int exit_code) {
  if (state.log == nullptr) return;
  LogLine(state, "restart")
      .Text(state.restart_pending ? "pending: files are replaced at the next restart" : "not needed")
      .Text(state.restart_pending && state.switches.quiet ? "; not started (quiet)" : "");
  {
    LogLine result(state, "result");
    if (EndedBeforeInstalling(exit_code)) {
      result.Text("nothing installed");
    } else {
      result.Number(state.install_result).Text(", ").Text(InstallResultName(state.install_result));
      if (state.install_result != 0 && state.message_argument[0] != '\0')
        result.Text(" (").Text(state.message_argument).Text(")");
    }
  }
  LogLine(state, "exit").Number(exit_code).Text(", ").Text(ExitCodeName(exit_code));
  state.log->Close();
  state.log = nullptr;
}

}  // namespace tarnix
