// Registering installed components: registry scripts, type libraries and
// self-registering COM servers, at once or through RunOnce after a restart.
#include <windows.h>

#include <cstring>

#include "actions/actions.h"
#include "common/install_log.h"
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
  UINT r = WinExec(cmd, SW_SHOWNORMAL);
  LogLine line(state, "register");
  line.Text(cmd);
  if (r > 31)
    line.Text(": started");
  else
    line.Text(": not started, error ").Number(static_cast<long>(r));
}

void SelfRegisterServer(SetupState& state) {
  HMODULE module = LoadLibraryA(state.target_path);
  LogLine line(state, "register");
  line.Text(state.target_path);
  if (reinterpret_cast<uintptr_t>(module) < 32) {
    line.Text(": does not load");
    return;
  }
  UniqueModule owner(module);
  using Register = HRESULT(STDAPICALLTYPE*)();
  if (auto fn = LookUpFunction<Register>(module, "DllRegisterServer")) {
    HRESULT hr = fn();
    line.Text(": DllRegisterServer returned ").Hex(static_cast<unsigned long>(hr));
  } else {
    line.Text(": no DllRegisterServer");
  }
}

}  // namespace

bool AddRunOnceEntry(SetupState& state, const char* command) {
  UniqueKey key;
  if (RegCreateKeyA(HKEY_LOCAL_MACHINE, kRunOnceKey, key.put()) != ERROR_SUCCESS) {
    LogLine(state, "registry").Text("HKEY_LOCAL_MACHINE\\").Text(kRunOnceKey).Text(": cannot be opened");
    return false;
  }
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
    LONG set = RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(command),
                              static_cast<DWORD>(std::strlen(command)));
    LogRegistryValue(state, "HKEY_LOCAL_MACHINE", kRunOnceKey, name, command, set == ERROR_SUCCESS);
    return true;
  }
  LogLine(state, "registry").Text("HKEY_LOCAL_MACHINE\\").Text(kRunOnceKey).Text(": no free name for ").Quoted(command);
  return false;
}

void RegisterComponent(SetupState& state, const FileItem& it) {
  uint16_t outcome = it.status();
  bool reg = EndsWith(state.target_path, ".reg"), tlb = !reg && EndsWith(state.target_path, ".tlb");
  if (reg || tlb) {
    if (outcome != item::kOutcomeAtRestart)
      RunTool(state, reg ? "regedit.exe" : "regtlib.exe", reg ? "-s" : "-q");
    else
      LogLine(state, "register").Text(state.target_path).Text(": not registered (replaced at the next restart)");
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
