// Registering installed components: registry scripts, type libraries and
// self-registering COM servers, at once or through RunOnce after a restart.
#include <windows.h>

#include <cstring>

#include "actions/actions.h"
#include "common/system_library.h"
#include "common/win32_handles.h"

namespace tarnix {

namespace {

constexpr char kRunOnceKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
constexpr int kRunOnceNames = 100;

bool EndsWith(const char* path, const char* ending) {
  size_t n = std::strlen(path), e = std::strlen(ending);
  return n > e && EqualsNoCase(path + n - e, ending);
}

// Room for a system program's full path, a switch, quotes and the longest
// target path: every command fits.
constexpr size_t kCommandCapacity = kPathCapacity + kLongPathCapacity + 16;

// Starts ""PROGRAM" SWITCH "path"". The program is named by its full path,
// so one planted beside the setup does not run.
void RunTool(SetupState& state, const char* program, const char* switch_text) {
  char tool[kPathCapacity];
  SystemProgramPath(program, tool, sizeof tool);
  char cmd[kCommandCapacity] = "\"";
  AppendText(cmd, sizeof cmd, tool);
  AppendText(cmd, sizeof cmd, "\" ");
  AppendText(cmd, sizeof cmd, switch_text);
  AppendText(cmd, sizeof cmd, " \"");
  AppendText(cmd, sizeof cmd, state.target_path);
  AppendText(cmd, sizeof cmd, "\"");
  WinExec(cmd, SW_SHOWNORMAL);
}

void SelfRegisterServer(SetupState& state) {
  HMODULE module = LoadLibraryA(state.target_path);
  if (reinterpret_cast<uintptr_t>(module) < 32) return;
  UniqueModule owner(module);
  using Register = HRESULT(STDAPICALLTYPE*)();
  if (auto fn = LookUpFunction<Register>(module, "DllRegisterServer")) fn();
}

}  // namespace

bool AddRunOnceEntry(SetupState& state, const char* command) {
  UniqueKey key;
  if (RegCreateKeyA(HKEY_LOCAL_MACHINE, kRunOnceKey, key.put()) != ERROR_SUCCESS) return false;
  int& counter = state.install.run_once_counter;
  while (counter < kRunOnceNames) {
    char name[32];
    CopyText(name, sizeof name, "VorlLaunch");
    AppendNumber(name, sizeof name, static_cast<unsigned long>(counter), 3);
    ++counter;
    BYTE existing[360];
    DWORD type = 0, size = sizeof existing;
    LONG r = RegQueryValueExA(key.get(), name, nullptr, &type, existing, &size);
    if (r == ERROR_SUCCESS || r == ERROR_MORE_DATA) continue;
    RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(command),
                   static_cast<DWORD>(std::strlen(command)));
    return true;
  }
  return false;
}

void RegisterComponent(SetupState& state, const FileItem& it) {
  uint16_t outcome = it.status();
  if (EndsWith(state.target_path, ".reg")) {
    if (outcome != item::kOutcomeAtRestart) RunTool(state, "regedit.exe", "-s");
    return;
  }
  if (EndsWith(state.target_path, ".tlb")) {
    if (outcome != item::kOutcomeAtRestart) RunTool(state, "regtlib.exe", "-q");
    return;
  }
  if (outcome == item::kOutcomeReplaced || outcome == item::kOutcomeNew) {
    SelfRegisterServer(state);
  } else if (outcome == item::kOutcomeAtRestart) {
    char short_path[kLongPathCapacity];
    DWORD n = GetShortPathNameA(state.target_path, short_path, sizeof short_path);
    if (n == 0 || n >= sizeof short_path) CopyText(short_path, sizeof short_path, state.target_path);
    char tool[kPathCapacity], command[kCommandCapacity] = "\"";
    SystemProgramPath("regsvr32.exe", tool, sizeof tool);
    AppendText(command, sizeof command, tool);
    AppendText(command, sizeof command, "\" /s ");
    AppendText(command, sizeof command, short_path);
    AddRunOnceEntry(state, command);
  }
}

}  // namespace tarnix
