// Registering installed components: registry scripts, type libraries and
// self-registering COM servers, at once or through RunOnce after a restart.
#include <windows.h>

#include <cstring>

#include "actions/actions.h"
#include "common/install_log.h"
#include "common/process_start_win32.h"
#include "common/system_library.h"
#include "common/win32_handles.h"
#include "package/package_format.h"
#include "package/package_loader.h"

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

// A script's import is waited for, so that what follows (the uninstall data,
// the result, an uninstaller) comes after it; a regedit that hangs is not.
constexpr unsigned long kImportWaitMs = 120000;

// Imports a registry script with "REGEDIT" -s "path", regedit named by its
// full path so that one planted beside the setup does not run. Its exit code
// is logged; a failed import does not fail the installation, as a failed
// type library or server registration does not.
void ImportRegistryScript(SetupState& state) {
  LogLine line(state, "register");
  char tool[kPathCapacity];
  if (!SystemProgramPath("regedit.exe", tool, sizeof tool)) {
    line.Text(state.target_path).Text(": not imported (no regedit.exe in the Windows folders)");
    return;
  }
  char cmd[kCommandCapacity] = "\"";
  AppendText(cmd, sizeof cmd, tool);
  AppendText(cmd, sizeof cmd, "\" -s \"");
  AppendText(cmd, sizeof cmd, state.target_path);
  AppendText(cmd, sizeof cmd, "\"");
  line.Text(cmd);
  unsigned long code = 0;
  if (!StartProcess(tool, cmd, SW_SHOWNORMAL, true, &code, kImportWaitMs))
    line.Text(": not started");
  else if (code == STILL_ACTIVE)
    line.Text(": still running after 120 s, not waited for longer");
  else
    line.Text(": regedit exit code ").Number(static_cast<long>(code));
}

// Registers a type library in process, through the system folder's oleaut32.
void RegisterTypeLibrary(SetupState& state) {
  using LoadTypeLibExFn = HRESULT(WINAPI*)(LPCOLESTR, REGKIND, ITypeLib**);
  LogLine line(state, "register");
  line.Text(state.target_path);
  UniqueModule oleaut(LoadSystemLibrary("oleaut32.dll"));
  auto load = LookUpFunction<LoadTypeLibExFn>(oleaut.get(), "LoadTypeLibEx");
  WCHAR wide[kPathCapacity];
  if (load == nullptr || MultiByteToWideChar(CP_ACP, 0, state.target_path, -1, wide, kPathCapacity) == 0) {
    line.Text(": not registered (no type library support)");
    return;
  }
  ITypeLib* library = nullptr;
  HRESULT hr = load(wide, REGKIND_REGISTER, &library);
  if (library != nullptr) library->Release();
  line.Text(": type library registration returned ").Hex(static_cast<unsigned long>(hr));
}

void SelfRegisterServer(SetupState& state) {
  HMODULE module = LoadLibraryBesideItself(state.target_path);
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
  // An installation for the current user may have no rights on the machine's
  // key, and its entry belongs to the user.
  bool per_user = (LanguageSecondFlags(state) & language::kPerUserInstallation) != 0;
  const char* root_name = per_user ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
  UniqueKey key;
  if (RegCreateKeyA(per_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, kRunOnceKey, key.put()) != ERROR_SUCCESS) {
    LogLine(state, "registry").Text(root_name).Text("\\").Text(kRunOnceKey).Text(": cannot be opened");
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
    // The size counts the terminating zero, as Windows requires of REG_SZ.
    LONG set = RegSetValueExA(key.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(command),
                              static_cast<DWORD>(std::strlen(command) + 1));
    LogRegistryValue(state, root_name, kRunOnceKey, name, command, set == ERROR_SUCCESS);
    return set == ERROR_SUCCESS;
  }
  LogLine(state, "registry").Text(root_name).Text("\\").Text(kRunOnceKey).Text(": no free name for ").Quoted(command);
  return false;
}

void RegisterComponent(SetupState& state, const FileItem& it) {
  uint16_t outcome = it.status();
  bool reg = EndsWith(state.target_path, ".reg"), tlb = !reg && EndsWith(state.target_path, ".tlb");
  if (reg || tlb) {
    if (outcome == item::kOutcomeAtRestart)
      LogLine(state, "register").Text(state.target_path).Text(": not registered (replaced at the next restart)");
    else if (reg)
      ImportRegistryScript(state);
    else
      RegisterTypeLibrary(state);
    return;
  }
  if (outcome == item::kOutcomeReplaced || outcome == item::kOutcomeNew) {
    SelfRegisterServer(state);
  } else if (outcome == item::kOutcomeAtRestart) {
    // Both paths quoted: the command must not depend on short names, which a
    // volume may not have.
    char tool[kPathCapacity], command[kCommandCapacity] = "\"";
    if (!SystemProgramPath("regsvr32.exe", tool, sizeof tool)) {
      LogLine(state, "register").Text(state.target_path).Text(": not registered (no regsvr32.exe in the Windows folders)");
      return;
    }
    AppendText(command, sizeof command, tool);
    AppendText(command, sizeof command, "\" /s \"");
    AppendText(command, sizeof command, state.target_path);
    AppendText(command, sizeof command, "\"");
    AddRunOnceEntry(state, command);
  }
}

}  // namespace tarnix
