#include "uninstall/self_removal_win32.h"

#include <windows.h>

#include <cstring>

#include "common/mem_slot.h"
#include "common/win32_handles.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "uninstall/removal_win32.h"
#include "uninstall/uninstall_exit_codes.h"

namespace tarnix {

namespace {

constexpr int kWriteAttempts = 50;
constexpr int kCopyNameTries = 8;
constexpr DWORD kWriteRetryMs = 100;
constexpr DWORD kMaxPendingBytes = 1u << 20;
constexpr char kSessionManager[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// True when the file at path is the uninstaller the copy was made from: the
// same bytes, apart from the marks this run wrote into the copy. Not some
// other file named on the command line.
bool IsOriginal(const char* path, const UninstallData& data) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kRead));
  if (!f.valid() || GetFileLength(f.get()) != static_cast<int64_t>(data.file.size)) return false;
  MemSlot buffer;
  if (!buffer.Alloc(data.file.size) || ReadExact(f.get(), buffer.data(), data.file.size) != 0) return false;
  return SameDataApartFromMarks(buffer.view(), data);
}

// Levels of folders from the file's own folder up to the install folder,
// the install folder included; 0 when the file lies outside it. The data may
// name the folder in its 8.3 form and the file's path be the long one (an
// upgrade typed the folder otherwise): then their long, full forms count.
int FoldersUpToInstallFolder(const char* file, const char* install_folder) {
  char long_file[kPathCapacity], long_folder[kPathCapacity];
  size_t base = std::strlen(install_folder);
  if (base != 0 && !EqualsNoCaseN(file, install_folder, base)) {
    LongFullForm(file, long_file);
    LongFullForm(install_folder, long_folder);
    AddTrailingBackslash(long_folder, sizeof long_folder);
    file = long_file;
    install_folder = long_folder;
    base = std::strlen(install_folder);
  }
  if (base == 0 || !EqualsNoCaseN(file, install_folder, base)) return 0;
  int levels = 1;
  for (const char* p = file + base; *p; p = NextChar(p))
    if (*p == '\\') ++levels;
  return levels;
}

bool HoldsExactly(FileHandle file, ByteView data) {
  if (GetFileLength(file) != static_cast<int64_t>(data.size) || SeekFromStart(file, 0) != 0) return false;
  uint8_t block[4096];
  for (size_t at = 0; at < data.size;) {
    size_t n = data.size - at < sizeof block ? data.size - at : sizeof block;
    if (ReadExact(file, block, n) != 0 || std::memcmp(block, data.data + at, n) != 0) return false;
    at += n;
  }
  return true;
}

bool WriteWhole(const char* path, ByteView data) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kReadWrite));
  return f.valid() && SeekFromStart(f.get(), 0) == 0 && WriteExact(f.get(), data.data, data.size) == 0;
}

// The same into a read-only file, which keeps its attributes.
bool WriteWholeKeepingAttributes(const char* path, ByteView data) {
  DWORD a = GetFileAttributesA(path);
  bool read_only = a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY);
  if (read_only) SetFileAttributesA(path, a & ~DWORD{FILE_ATTRIBUTE_READONLY});
  bool written = WriteWhole(path, data);
  if (read_only) SetFileAttributesA(path, a);
  return written;
}

// A file beside the uninstaller, with data, that replaces it at the next
// restart: the marks that could not be written into it now. Until then the
// uninstaller refuses to run.
bool ReplaceAtRestartWith(SetupState& state, const char* uninstaller, ByteView data) {
  char folder[kPathCapacity], marked[kPathCapacity];
  CopyText(folder, sizeof folder, uninstaller);
  char* slash = LastSeparator(folder);
  if (slash == nullptr) return false;
  slash[1] = '\0';
  if (GetTempFileNameA(folder, "tun", 0, marked) == 0) return false;
  bool written;
  {
    UniqueFile out(CreateFileForWrite(marked));
    written = out.valid() && WriteExact(out.get(), data.data, data.size) == 0;
  }
  if (written && ReplaceAtRestart(state, uninstaller, marked)) return true;
  DeleteFileA(marked);
  return false;
}

// Retries while the ended uninstaller's file is still being let go.
template <typename Attempt>
bool Retried(Attempt attempt) {
  for (int i = 0; i < kWriteAttempts; ++i) {
    if (attempt()) return true;
    Sleep(kWriteRetryMs);
  }
  return false;
}

size_t BoundedLength(const char* text, size_t capacity) {
  size_t n = 0;
  while (n < capacity && text[n] != '\0') ++n;
  return n;
}

// Pairs of zero-terminated paths, "\??\" before each; an empty second one
// deletes the first, one led by "!" replaces an existing file. A path cut
// short by the end of the list is not compared.
RestartChange PendingChangeOf(const char* list, size_t size, const char* path) {
  for (size_t at = 0; at < size && list[at] != '\0';) {
    const char* source = list + at;
    size_t n = BoundedLength(source, size - at);
    if (at + n + 1 >= size) return RestartChange::kNone;
    const char* destination = source + n + 1;
    size_t m = BoundedLength(destination, size - at - n - 1);
    if (at + n + 1 + m >= size) return RestartChange::kNone;
    if (std::strncmp(source, "\\??\\", 4) == 0) source += 4;
    if (m == 0 && EqualsNoCase(source, path)) return RestartChange::kDeleted;
    if (*destination == '!') ++destination;
    if (std::strncmp(destination, "\\??\\", 4) == 0) destination += 4;
    if (m != 0 && EqualsNoCase(destination, path)) return RestartChange::kReplaced;
    at += n + 1 + m + 1;
  }
  return RestartChange::kNone;
}

// Creates the copy's file in folder as tunXXXX.exe, the name reserved by
// the empty tunXXXX.tmp beside it. The ".exe" name is only ever created
// anew: a file or link already there (an earlier copy waiting for the
// restart, or one another user put there) is never written through. A
// name that fails keeps its placeholder until the end, so that the next try
// gets another number.
FileHandle CreateCopyFile(const char* folder, char* copy) {
  char placeholders[kCopyNameTries][kPathCapacity];
  HANDLE h = INVALID_HANDLE_VALUE;
  int made = 0;
  while (made < kCopyNameTries && GetTempFileNameA(folder, "tun", 0, placeholders[made]) != 0) {
    CopyText(copy, kPathCapacity, placeholders[made++]);
    ReplaceExtension(copy, kPathCapacity, ".exe");
    h = CreateFileA(copy, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) break;
  }
  while (made > 0) DeleteFileA(placeholders[--made]);
  return h == INVALID_HANDLE_VALUE ? kNoFile : reinterpret_cast<FileHandle>(h);
}

// Starts the copy in folder (with its trailing backslash).
bool StartCopyIn(RemovalContext& c, const char* folder, ByteView data, bool keep) {
  char copy[kPathCapacity];
  bool written = false;
  {
    UniqueFile out(CreateCopyFile(folder, copy));
    if (!out.valid()) return false;
    written = WriteExact(out.get(), data.data, data.size) == 0;
  }
  // Any process of the user may write into the temporary folder, and the
  // copy may run elevated: from here until it has started, the copy is held
  // open against writing, renaming and deleting, and it must still hold
  // exactly the bytes written.
  UniqueFile guard(written ? OpenExistingFile(copy, OpenMode::kRead) : kNoFile);
  if (!guard.valid() || !HoldsExactly(guard.get(), data)) {
    guard.reset();
    DeleteFileA(copy);
    return false;
  }

  HANDLE self = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &self, SYNCHRONIZE, TRUE,
                       0)) {
    guard.reset();
    DeleteFileA(copy);
    return false;
  }
  UniqueKernelHandle inherited(self);
  char command[3 * kPathCapacity];
  CopyText(command, sizeof command, "\"");
  AppendText(command, sizeof command, copy);
  AppendText(command, sizeof command, keep ? "\" /KEEP /CLEANUP=" : "\" /CLEANUP=");
  AppendNumber(command, sizeof command, static_cast<unsigned long>(reinterpret_cast<uintptr_t>(self)));
  AppendText(command, sizeof command, " \"");
  AppendText(command, sizeof command, c.own_path);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!AppendText(command, sizeof command, "\"") ||
      !CreateProcessA(copy, command, nullptr, nullptr, TRUE, 0, nullptr, folder, &startup, &process)) {
    guard.reset();
    DeleteFileA(copy);
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace

bool StartCleanupCopy(RemovalContext& c, ByteView data, bool keep) {
  char temp[kPathCapacity];
  DWORD n = GetTempPathA(sizeof temp, temp);
  if (n > 0 && n < sizeof temp && StartCopyIn(c, temp, data, keep)) return true;
  // The marks of an incomplete removal must reach the uninstaller, or the
  // next run lowers the counts again: then the copy starts beside it, and
  // goes at the restart; failing that, they reach it at the restart.
  if (!keep || !CopyText(temp, sizeof temp, c.own_path)) return false;
  char* slash = LastSeparator(temp);
  if (slash == nullptr) return false;
  slash[1] = '\0';
  if (StartCopyIn(c, temp, data, keep)) return true;
  ReplaceAtRestartWith(*c.state, c.own_path, data);
  return false;
}

bool RemoveOwnFileAtRestart(RemovalContext& c) {
  if (!ReplaceAtRestart(*c.state, nullptr, c.own_path)) return false;
  // The NT family deletes empty folders at the restart too, in the order
  // given: the file first, then its folders upwards.
  if (!c.state->nt) return true;
  char folder[kPathCapacity];
  CopyText(folder, sizeof folder, c.own_path);
  for (int levels = FoldersUpToInstallFolder(c.own_path, c.install_folder); levels > 0; --levels) {
    char* slash = LastSeparator(folder);
    if (slash == nullptr) break;
    *slash = '\0';
    if (IsDriveRoot(folder) || !MadeFolder(*c.data, folder)) break;
    ReplaceAtRestart(*c.state, nullptr, folder);
  }
  return true;
}

RestartChange ChangeAtRestart(const SetupState& state, const char* path) {
  if (!state.nt) {
    char short_path[kPathCapacity], wininit[kPathCapacity], lines[8192];
    DWORD n = GetShortPathNameA(path, short_path, sizeof short_path);
    UINT w = GetWindowsDirectoryA(wininit, sizeof wininit);
    if (n == 0 || n >= sizeof short_path || w == 0 || w >= sizeof wininit ||
        !AppendText(wininit, sizeof wininit, "\\WININIT.INI"))
      return RestartChange::kNone;
    // Lines of "destination=source"; NUL as the destination deletes.
    DWORD size = GetPrivateProfileSectionA("Rename", lines, sizeof lines, wininit);
    for (const char* line = lines; line < lines + size && *line != '\0'; line += std::strlen(line) + 1) {
      if (EqualsNoCaseN(line, "NUL=", 4) && EqualsNoCase(line + 4, short_path)) return RestartChange::kDeleted;
      if (EqualsNoCaseN(line, short_path, n) && line[n] == '=') return RestartChange::kReplaced;
    }
    return RestartChange::kNone;
  }
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS)
    return RestartChange::kNone;
  DWORD type = 0, size = 0;
  if (RegQueryValueExA(key.get(), "PendingFileRenameOperations", nullptr, &type, nullptr, &size) !=
          ERROR_SUCCESS ||
      size == 0 || size > kMaxPendingBytes)
    return RestartChange::kNone;
  MemSlot list;
  if (!list.Alloc(size + 2)) return RestartChange::kNone;
  if (RegQueryValueExA(key.get(), "PendingFileRenameOperations", nullptr, &type, list.data(), &size) !=
      ERROR_SUCCESS)
    return RestartChange::kNone;
  return PendingChangeOf(reinterpret_cast<const char*>(list.data()), size, path);
}

int RunCleanupCopy(RemovalContext& c, const UninstallSwitches& switches) {
  // No time-out: the uninstaller may show its last message for as long as
  // the user leaves it open.
  UniqueKernelHandle parent(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(switches.parent_handle)));
  WaitForSingleObject(parent.get(), INFINITE);
  parent.reset();
  const char* original = switches.original_path;
  int result = kUninstallRemoved;
  if (IsOriginal(original, *c.data)) {
    if (switches.keep) {
      // Marks that cannot be written now (another program holds the file)
      // reach it at the next restart; until then it refuses to run, or it
      // would lower the counts again.
      if (!Retried([&] { return WriteWholeKeepingAttributes(original, c.data->file); })) {
        result = kUninstallIncomplete;
        ReplaceAtRestartWith(*c.state, original, c.data->file);
      }
    } else {
      SetFileAttributesA(original, FILE_ATTRIBUTE_NORMAL);
      if (!Retried([&] { return DeleteFileA(original) != 0; })) ReplaceAtRestart(*c.state, nullptr, original);
      char folder[kPathCapacity];
      CopyText(folder, sizeof folder, original);
      if (char* slash = LastSeparator(folder)) *slash = '\0';
      int levels = FoldersUpToInstallFolder(original, c.install_folder);
      RemoveEmptyFolders(folder, levels + (levels ? LevelsAboveInstallFolder(*c.data) : 0), c.data);
    }
  }
  // A running program's file goes at the next restart; a copy beside the
  // uninstaller with the folders it leaves empty then, never those of the
  // temporary folder.
  char beside[kPathCapacity];
  CopyText(beside, sizeof beside, original);
  if (char* slash = LastSeparator(beside)) slash[1] = '\0';
  size_t n = std::strlen(beside);
  bool in_own_folder = EqualsNoCaseN(c.own_path, beside, n) && LastSeparator(c.own_path) == c.own_path + n - 1;
  if (in_own_folder)
    RemoveOwnFileAtRestart(c);
  else
    ReplaceAtRestart(*c.state, nullptr, c.own_path);
  return result;
}

}  // namespace tarnix
