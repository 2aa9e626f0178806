// Starting the launch items: programs (optionally waited for) and documents
// opened through their file association.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "actions/actions.h"
#include "common/install_log.h"
#include "common/path_variables.h"
#include "common/win32_handles.h"
#include "engine/choice_rules.h"
#include "engine/path_ops.h"
#include "engine/target_path.h"

namespace tarnix {

namespace {

constexpr size_t kCommandCapacity = 520;
// The file-type keys' values are read with room for one path.
constexpr LONG kClassesValueCapacity = kPathCapacity;

// The default value of a key under HKEY_CLASSES_ROOT; 0 or the error.
LONG ReadClassesText(const char* key_path, char* out, LONG capacity) {
  UniqueKey key;
  LONG r = RegOpenKeyExA(HKEY_CLASSES_ROOT, key_path, 0, KEY_QUERY_VALUE, key.put());
  if (r != ERROR_SUCCESS) return r;
  LONG size = capacity < kClassesValueCapacity ? capacity : kClassesValueCapacity;
  return RegQueryValueA(key.get(), nullptr, out, &size);
}

void ShortPath(const char* path, char* out) {
  DWORD n = GetShortPathNameA(path, out, kPathCapacity);
  if (n == 0 || n >= kPathCapacity) CopyText(out, kPathCapacity, path);
}

void StartDocument(SetupState& state) {
  {
    UniqueFile probe(OpenExistingFile(state.target_path, OpenMode::kRead));
    if (!probe.valid()) {
      LogLine(state, "launch").Text(state.target_path).Text(": not opened (missing)");
      return;
    }
  }
  char type[kPathCapacity];
  CopyText(type, sizeof type, DocumentFileType(state.target_path));
  char short_path[kPathCapacity];
  ShortPath(state.target_path, short_path);
  int r = OpenDocument(short_path, type);
  LogLine(state, "launch").Text(state.target_path).Text(": document opened, result ").Number(r);
}

void StartProgram(SetupState& state, const FileItem& it) {
  char folder[kPathCapacity];
  CopyText(folder, sizeof folder, state.install_folder);
  RemoveTrailingBackslash(folder);
  SetCurrentDirectoryA(folder);
  char* program = state.scratch_path;
  ShortPath(state.target_path, program);
  MemSlot args;
  const char* raw = FileItemString(it, item::kProgramArguments);
  if (*raw) ExpandIntoSlot(state, raw, &args);
  const char* arguments = args.empty() ? "" : args.text();
  LogLine line(state, "launch");
  line.Text(program);
  if (*arguments) line.Text(" ").Text(arguments);
  if (it.flags() & item::kWait) {
    unsigned long code = 0;
    if (RunProgram(program, arguments, true, &code))
      line.Text(": ran to its end, exit code ").Number(static_cast<long>(code));
    else
      line.Text(": not started");
  } else if (*arguments == '\0' ||
             (AppendText(program, kPathCapacity, " ") && AppendText(program, kPathCapacity, arguments))) {
    UINT r = WinExec(program, SW_SHOWNORMAL);
    if (r > 31)
      line.Text(": started");
    else
      line.Text(": not started, error ").Number(static_cast<long>(r));
  } else {
    line.Text(": not started (command line too long)");
  }
  program[0] = '\0';
}

}  // namespace

void RunItems(SetupState& state, int run_kind, LaunchSelection selection, LaunchPhase phase) {
  if (state.package.preview_mode) return;
  FileItem it = FirstFileItem(state);
  for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it)) {
    if (!IsLaunchedNow(it.flags(), run_kind, selection, phase, state.restart_pending)) continue;
    if (!ItemChosen(state, i) || !BindingChosen(state, i, binding::kLaunchTask)) continue;
    ResolveTargetPath(state, it);
    if (it.flags() & item::kDocument)
      StartDocument(state);
    else
      StartProgram(state, it);
  }
}

int OpenDocument(const char* path, const char* file_type) {
  auto r = reinterpret_cast<intptr_t>(ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOW));
  if (r > 32) return static_cast<int>(r);
  char type_name[kCommandCapacity];
  if (LONG e = ReadClassesText(file_type, type_name, sizeof type_name); e != ERROR_SUCCESS) return e;
  char command[kCommandCapacity];
  CopyText(command, sizeof command, type_name);
  if (!AppendText(command, sizeof command, "\\shell\\open\\command")) return ERROR_BUFFER_OVERFLOW;
  char key_path[kCommandCapacity];
  CopyText(key_path, sizeof key_path, command);
  if (LONG e = ReadClassesText(key_path, command, sizeof command); e != ERROR_SUCCESS) return e;
  CutCommandTemplate(command);
  if (!AppendText(command, sizeof command, " ") || !AppendText(command, sizeof command, path))
    return ERROR_BUFFER_OVERFLOW;
  return static_cast<int>(WinExec(command, SW_SHOW));
}

bool RunProgram(const char* program, const char* arguments, bool wait, unsigned long* exit_code) {
  char command[kCommandCapacity];
  // A command line that does not fit is not started.
  if (!CopyText(command, sizeof command, program)) return false;
  if (*arguments != '\0' &&
      (!AppendText(command, sizeof command, " ") || !AppendText(command, sizeof command, arguments)))
    return false;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                      &startup, &process))
    return false;
  UniqueKernelHandle thread(process.hThread), owner(process.hProcess);
  if (wait) {
    DWORD code = 0;
    MSG msg;
    while (GetExitCodeProcess(process.hProcess, &code) && code == STILL_ACTIVE)
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    if (exit_code) *exit_code = code;
  }
  return true;
}

}  // namespace tarnix
