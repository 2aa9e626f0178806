#include "uninstall/self_removal_win32.h"

#include <windows.h>

#include <cstring>

#include "common/mem_slot.h"
#include "common/win32_handles.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "uninstall/uninstall_exit_codes.h"

namespace tarnix {

namespace {

constexpr DWORD kParentWaitMs = 60000;
constexpr int kDeleteAttempts = 50;
constexpr DWORD kDeleteRetryMs = 100;

// True when the file at path holds exactly the bytes of data: the original
// that the copy was made from, and not some other file named on the command
// line.
bool HoldsSameBytes(const char* path, ByteView data) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kRead));
  if (!f.valid() || GetFileLength(f.get()) != static_cast<int64_t>(data.size)) return false;
  MemSlot buffer;
  if (!buffer.Alloc(data.size) || ReadExact(f.get(), buffer.data(), data.size) != 0) return false;
  return std::memcmp(buffer.data(), data.data, data.size) == 0;
}

// Levels of folders from the file's own folder up to the install folder,
// the install folder included; 0 when the file lies outside it.
int FoldersUpToInstallFolder(const char* file, const char* install_folder) {
  size_t base = std::strlen(install_folder);
  if (base == 0 || !EqualsNoCaseN(file, install_folder, base)) return 0;
  int levels = 1;
  for (const char* p = file + base; *p; ++p)
    if (*p == '\\') ++levels;
  return levels;
}

}  // namespace

bool StartCleanupCopy(RemovalContext& c) {
  char temp[kPathCapacity], copy[kPathCapacity];
  DWORD n = GetTempPathA(sizeof temp, temp);
  if (n == 0 || n >= sizeof temp || GetTempFileNameA(temp, "tun", 0, copy) == 0) return false;
  // The name is reserved by an empty file; the copy gets it with ".exe".
  char placeholder[kPathCapacity];
  CopyText(placeholder, sizeof placeholder, copy);
  ReplaceExtension(copy, sizeof copy, ".exe");
  bool copied = CopyFileA(c.own_path, copy, TRUE) != 0;
  DeleteFileA(placeholder);
  if (!copied) return false;

  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE,
                       0)) {
    DeleteFileA(copy);
    return false;
  }
  UniqueKernelHandle inherited(self);
  char command[3 * kPathCapacity];
  CopyText(command, sizeof command, "\"");
  AppendText(command, sizeof command, copy);
  AppendText(command, sizeof command, "\" /CLEANUP=");
  AppendNumber(command, sizeof command, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(self)));
  AppendText(command, sizeof command, " \"");
  AppendText(command, sizeof command, c.own_path);
  if (!AppendText(command, sizeof command, "\"")) return false;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(copy, command, nullptr, nullptr, TRUE, 0, nullptr, temp, &startup, &process)) {
    DeleteFileA(copy);
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

int RunCleanupCopy(RemovalContext& c, const UninstallSwitches& switches) {
  UniqueKernelHandle parent(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(switches.parent_handle)));
  WaitForSingleObject(parent.get(), kParentWaitMs);
  parent.reset();
  const char* original = switches.original_path;
  if (HoldsSameBytes(original, c.data->file)) {
    SetFileAttributesA(original, FILE_ATTRIBUTE_NORMAL);
    bool deleted = false;
    for (int i = 0; i < kDeleteAttempts && !deleted; ++i) {
      deleted = DeleteFileA(original) != 0;
      if (!deleted) Sleep(kDeleteRetryMs);
    }
    if (!deleted) ReplaceAtRestart(*c.state, nullptr, original);
    char folder[kPathCapacity];
    CopyText(folder, sizeof folder, original);
    if (char* slash = LastBackslash(folder)) *slash = '\0';
    RemoveEmptyFolders(folder, FoldersUpToInstallFolder(original, c.install_folder));
  }
  // A running program's file goes at the next restart.
  ReplaceAtRestart(*c.state, nullptr, c.own_path);
  return kUninstallRemoved;
}

}  // namespace tarnix
