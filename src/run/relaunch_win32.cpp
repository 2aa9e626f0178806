#include "run/relaunch_win32.h"

#include <windows.h>

#include <cstring>

#include "actions/actions.h"
#include "common/install_log.h"
#include "common/process_start_win32.h"
#include "common/text.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "run/relaunch_command.h"
#include "run/truncated_copy.h"

namespace tarnix {

namespace {

constexpr int kLastCopyNumber = 998;

// Creates the next free _inst<n>.exe of the temporary folder into name.
// CREATE_NEW decides "free" in the same call that creates the file, so a
// file of another program, readable or not, is never replaced.
FileHandle CreateCopyFile(char* name, size_t capacity) {
  char folder[kPathCapacity];
  DWORD n = GetTempPathA(sizeof folder, folder);
  if (n == 0 || n >= sizeof folder) return kNoFile;
  AddTrailingBackslash(folder, sizeof folder);
  for (int i = 1; i <= kLastCopyNumber; ++i) {
    if (!CopyText(name, capacity, folder) || !AppendText(name, capacity, "_inst") ||
        !AppendNumber(name, capacity, static_cast<unsigned long>(i)) || !AppendText(name, capacity, ".exe"))
      break;
    HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) return reinterpret_cast<FileHandle>(h);
    if (GetLastError() == ERROR_PATH_NOT_FOUND) break;
  }
  name[0] = '\0';
  return kNoFile;
}

// The length written, 0 on failure.
uint32_t WriteTruncatedCopy(SetupState& state, FileHandle copy, bool for_restart) {
  UniqueFile setup(OpenExistingFile(state.setup_path, OpenMode::kRead));
  if (!setup.valid()) return 0;
  uint32_t length = TruncatedCopyLength(state, setup.get(), for_restart);
  return length != 0 && CopyFilePrefix(setup.get(), copy, length) ? length : 0;
}

}  // namespace

bool IsOnRemovableDrive(const char* path) {
  char c = AsciiUpper(path[0]);
  if (c < 'A' || c > 'Z' || path[1] != ':' || path[2] != '\\') return false;
  char root[4] = {path[0], ':', '\\', '\0'};
  UINT type = GetDriveTypeA(root);
  return type == DRIVE_REMOVABLE || type == DRIVE_CDROM;
}

bool StartedFromRemovableMedia() {
  char own[kPathCapacity] = {};
  DWORD n = GetModuleFileNameA(nullptr, own, sizeof own);
  return n != 0 && n < sizeof own && IsOnRemovableDrive(own);
}

bool RelaunchFromTempCopy(SetupState& state, int show_command, bool for_restart) {
  char* copy = state.scratch_path;
  UniqueFile file(CreateCopyFile(copy, sizeof state.scratch_path));
  if (!file.valid()) return false;
  uint32_t length = WriteTruncatedCopy(state, file.get(), for_restart);
  file.reset();
  // Any program of the user may write into the temporary folder, and the
  // setup may run elevated: from here on the copy is held open against
  // writing, renaming and deleting, and it must still be the setup's start.
  UniqueFile guard(OpenExistingFile(copy, OpenMode::kRead));
  bool written = length != 0 && guard.valid() && SameContent(copy, state.setup_path, length);

  char command[6 * kPathCapacity + 2 * kChoiceListCapacity + 128];
  bool built = written && (for_restart ? BuildAfterRestartCommand(command, sizeof command, copy,
                                                                  state.current_language,
                                                                  state.switches.launch_choice, state.choices,
                                                                  state.install_folder)
                                       : BuildRelaunchCommand(command, sizeof command, copy,
                                                              state.setup_path, state.switches,
                                                              state.choices ? &state.choices->switches : nullptr));
  // RunOnce runs command lines of up to 260 characters: a longer one is
  // built again from the short names of the copy and the folder.
  if (built && for_restart && std::strlen(command) >= kPathCapacity) {
    char short_copy[kPathCapacity], short_folder[kPathCapacity];
    DWORD a = GetShortPathNameA(copy, short_copy, sizeof short_copy);
    DWORD b = GetShortPathNameA(state.install_folder, short_folder, sizeof short_folder);
    if (a > 0 && a < sizeof short_copy && b > 0 && b < sizeof short_folder)
      built = BuildAfterRestartCommand(command, sizeof command, short_copy, state.current_language,
                                       state.switches.launch_choice, state.choices, short_folder);
  }
  if (!built || for_restart) guard.reset();
  if (built && for_restart) {
    // A RunOnce key closed to us or full still ends this road as done:
    // nothing runs after the restart then, and nothing would ever remove
    // the copy, so it goes now.
    if (!AddRunOnceEntry(state, command)) DeleteFileAt(copy);
    return true;
  }
  if (!built) {
    DeleteFileAt(copy);
    return false;
  }
  // The copy goes on with the log: it is closed here so that the copy can
  // open it, and opened again when the copy cannot be started.
  InstallLog* log = state.log;
  LogLine(state, "relaunch").Text(command);
  if (log) log->Close();
  state.log = nullptr;
  if (StartProcess(copy, command, show_command, false)) return true;
  if (log && log->Open(state.switches.log_path, log->clock(), true)) state.log = log;
  LogLine(state, "relaunch").Text("the copy could not be started");
  guard.reset();
  DeleteFileAt(copy);
  return false;
}

}  // namespace tarnix
