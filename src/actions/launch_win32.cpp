// Starting the launch items: programs (optionally waited for) and documents
// opened through their file association.
#include <windows.h>
#include <shellapi.h>

#include <cstring>

#include "actions/actions.h"
#include "common/install_log.h"
#include "common/path_variables.h"
#include "common/process_start_win32.h"
#include "common/win32_handles.h"
#include "engine/choice_rules.h"
#include "engine/path_ops.h"
#include "engine/target_path.h"

namespace tarnix {

namespace {

constexpr size_t kCommandCapacity = 520;
// The file-type keys' values are read with room for one path.
constexpr LONG kClassesValueCapacity = kPathCapacity;

// The default value of a key under HKEY_CLASSES_ROOT, always ended within
// out; 0 or the error.
LONG ReadClassesText(const char* key_path, char* out, LONG capacity) {
  UniqueKey key;
  LONG r = RegOpenKeyExA(HKEY_CLASSES_ROOT, key_path, 0, KEY_QUERY_VALUE, key.put());
  if (r != ERROR_SUCCESS) return r;
  LONG limit = capacity < kClassesValueCapacity ? capacity : kClassesValueCapacity, size = limit;
  r = RegQueryValueA(key.get(), nullptr, out, &size);
  if (r != ERROR_SUCCESS || (size > 0 && out[size - 1] == '\0')) return r;
  // A value stored without its zero (or not as text) ends here; one that
  // fills the room may be cut, and a cut command is not run.
  if (size >= limit) return ERROR_MORE_DATA;
  out[size] = '\0';
  return r;
}

// "PATH" ARGUMENTS into out; false when it does not fit.
bool QuotedCommand(char* out, size_t capacity, const char* path, const char* arguments) {
  if (!CopyText(out, capacity, "\"") || !AppendText(out, capacity, path) || !AppendText(out, capacity, "\""))
    return false;
  return *arguments == '\0' || (AppendText(out, capacity, " ") && AppendText(out, capacity, arguments));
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
  int r = OpenDocument(state.target_path, type);
  LogLine(state, "launch").Text(state.target_path).Text(": document opened, result ").Number(r);
}

void StartProgram(SetupState& state, const FileItem& it) {
  char folder[kPathCapacity];
  CopyText(folder, sizeof folder, state.install_folder);
  RemoveTrailingBackslash(folder);
  SetCurrentDirectoryA(folder);
  MemSlot args;
  const char* raw = FileItemString(it, item::kProgramArguments);
  if (*raw) ExpandIntoSlot(state, raw, &args);
  const char* arguments = args.empty() ? "" : args.text();
  LogLine line(state, "launch");
  line.Text(state.target_path);
  if (*arguments) line.Text(" ").Text(arguments);
  if (it.flags() & item::kWait) {
    unsigned long code = 0;
    if (RunProgram(state.target_path, arguments, true, &code))
      line.Text(": ran to its end, exit code ").Number(static_cast<long>(code));
    else
      line.Text(": not started");
  } else {
    line.Text(RunProgram(state.target_path, arguments, false, nullptr) ? ": started" : ": not started");
  }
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
  size_t n = std::strlen(command);
  if (n > 0 && command[n - 1] != ' ' && !AppendText(command, sizeof command, " ")) return ERROR_BUFFER_OVERFLOW;
  n = std::strlen(command);
  if (!QuotedCommand(command + n, sizeof command - n, path, "")) return ERROR_BUFFER_OVERFLOW;
  // The association names its own program; it is started as written there.
  return StartProcess(nullptr, command, SW_SHOW, false) ? 33 : static_cast<int>(GetLastError());
}

bool RunProgram(const char* program, const char* arguments, bool wait, unsigned long* exit_code) {
  char command[kCommandCapacity];
  // A command line that does not fit is not started.
  if (!QuotedCommand(command, sizeof command, program, arguments)) return false;
  return StartProcess(program, command, SW_SHOWNORMAL, wait, exit_code);
}

}  // namespace tarnix
