// Putting extracted files in place: read-only targets, files in use, and
// replacements at the next restart (MoveFileExA on the NT family, the
// [Rename] section of WININIT.INI on Windows 95, 98 and Me).
#include <windows.h>

#include <cstring>

#include "common/install_log.h"
#include "common/mem_slot.h"
#include "engine/installation.h"
#include "engine/temporary_file_win32.h"
#include "engine/wininit_patch.h"

namespace tarnix {

namespace {

constexpr size_t kCompareBlock = 8192;

enum class Access { kWritable, kDenied, kMissing };

// The access test for writing, as the C library's access() does it on
// Windows: a read-only file is denied, whoever asks.
Access TestWrite(const char* path) {
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES) return Access::kMissing;
  return (a & FILE_ATTRIBUTE_READONLY) ? Access::kDenied : Access::kWritable;
}

void SetReadOnly(const char* path, bool read_only) {
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES) return;
  a = read_only ? (a | FILE_ATTRIBUTE_READONLY) : (a & ~DWORD{FILE_ATTRIBUTE_READONLY});
  SetFileAttributesA(path, a);
}

bool OpensForReadWrite(const char* path) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kReadWrite));
  return f.valid();
}

void WininitPath(char* out) {
  GetWindowsDirectoryA(out, kPathCapacity);
  AppendText(out, kPathCapacity, "\\WININIT.INI");
}

bool WriteRenameLine(const char* key, const char* value, const char* ini) {
  bool ok = WritePrivateProfileStringA("Rename", key, value, ini) != 0;
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini);  // flushes the cache
  return ok;
}

constexpr int64_t kMaxWininitBytes = int64_t{16} << 20;

// Reads WININIT.INI whole into a buffer with room bytes to spare, lets edit
// change the text (false: no change to write) and writes it back, cut to
// its new size. The profile functions' cache is flushed before.
template <typename Edit>
bool EditWininit(const char* ini, size_t room, Edit edit) {
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini);
  UniqueFile f(OpenExistingFile(ini, OpenMode::kReadWrite));
  if (!f.valid()) return false;
  int64_t length = GetFileLength(f.get());
  MemSlot buffer;
  if (length <= 4 || length > kMaxWininitBytes || !buffer.Alloc(static_cast<size_t>(length) + room) ||
      ReadExact(f.get(), buffer.data(), static_cast<size_t>(length)) != 0)
    return false;
  size_t size = static_cast<size_t>(length);
  if (!edit(buffer.data(), &size, static_cast<size_t>(length) + room)) return false;
  if (SeekFromStart(f.get(), 0) != 0 || WriteExact(f.get(), buffer.data(), size) != 0) return false;
  return static_cast<int64_t>(size) >= length || SetEndOfFile(reinterpret_cast<HANDLE>(f.get())) != 0;
}

// Writes key=source as a line of its own: "xyz=source" first, then the key
// goes in its place. A line that cannot be finished is taken out again, or
// the restart would rename source to xyz.
bool AddWininitLine(const char* key, const char* source, const char* ini) {
  if (!WriteRenameLine("xyz", source, ini)) return false;
  bool deletion = std::strcmp(key, "NUL") == 0;
  bool done = EditWininit(ini, std::strlen(key), [&](uint8_t* text, size_t* size, size_t capacity) {
    if (deletion) return PatchDeletionLine(text, *size, source);
    *size = PatchRenameKey(text, *size, capacity, source, key);
    return *size != 0;
  });
  if (!done) EditWininit(ini, 0, [&](uint8_t* text, size_t* size, size_t) {
    size_t left = RemoveRenameLine(text, *size, "xyz", source);
    bool removed = left != *size;
    *size = left;
    return removed;
  });
  return done;
}

}  // namespace

bool SameContent(const char* path, const char* other, uint32_t size) {
  UniqueFile a(OpenExistingFile(path, OpenMode::kRead));
  if (!a.valid() || GetFileLength(a.get()) != int64_t{size}) return false;
  UniqueFile b(OpenExistingFile(other, OpenMode::kRead));
  MemSlot buffer;
  if (!b.valid() || !buffer.Alloc(2 * kCompareBlock)) return false;
  uint8_t* left = buffer.data();
  uint8_t* right = buffer.data() + kCompareBlock;
  for (uint32_t remaining = size; remaining > 0;) {
    size_t n = remaining < kCompareBlock ? remaining : kCompareBlock;
    if (ReadExact(a.get(), left, n) != 0 || ReadExact(b.get(), right, n) != 0) return false;
    if (std::memcmp(left, right, n) != 0) return false;
    remaining -= static_cast<uint32_t>(n);
  }
  return true;
}

// Moves the old target aside, beside itself (the same folder, so the same
// volume: a rename, never a copy), so that a rollback can put it back. The
// backup takes the first free name of target.$$R, .$$S, ... Returns false,
// with the target untouched, when the target is in use or no name is free.
bool MoveTargetToBackup(SetupState& state, const char* target, bool was_read_only) {
  // A file in use cannot be opened for writing; renaming it would let the
  // new file in while the old one still runs.
  if (!OpensForReadWrite(target)) return false;
  char backup[kLongPathCapacity];
  if (!CopyText(backup, sizeof backup, target) || !AppendText(backup, sizeof backup, ".$$R")) return false;
  size_t last = std::strlen(backup) - 1;
  for (; backup[last] <= 'Z'; ++backup[last]) {
    if (MoveFileA(target, backup)) {
      state.install.journal.Add(Change::kFileReplaced, target, backup, "", was_read_only ? 1 : 0);
      return true;
    }
    DWORD e = GetLastError();
    if (e != ERROR_ALREADY_EXISTS && e != ERROR_FILE_EXISTS) return false;
  }
  return false;
}

namespace {

bool ScheduleAtRestart(SetupState& state, const char* destination, const char* source);
bool ReplaceAtRestartFor(SetupState& state, const char* destination, const char* source, bool read_only);

// A read-only target keeps its attribute unless the new file waits for the
// restart: the rollback then gives it back as it withdraws the replacement.
void ResolveLocked(SetupState& state, FileItem& it, const char* temporary, bool read_only) {
  if (SameContent(state.target_path, temporary, it.size())) {
    DeleteFileA(temporary);
    if (read_only) SetReadOnly(state.target_path, true);
    it.set_status(item::kOutcomeReplaced);
    return;
  }
  if (!ReplaceAtRestartFor(state, state.target_path, temporary, read_only)) {
    if (read_only) SetReadOnly(state.target_path, true);
    it.set_status(item::kOutcomeNotPlaced);
    return;
  }
  state.restart_pending = true;
  it.set_status(item::kOutcomeAtRestart);
}

}  // namespace

bool IsFileLocked(const char* path) {
  switch (TestWrite(path)) {
    case Access::kWritable:
      return !OpensForReadWrite(path);
    case Access::kDenied:
      SetReadOnly(path, false);
      {
        bool locked = TestWrite(path) == Access::kDenied || !OpensForReadWrite(path);
        SetReadOnly(path, true);
        return locked;
      }
    case Access::kMissing:
      return false;
  }
  return false;
}

void PutFileInPlace(SetupState& state, FileItem& it, const char* temporary) {
  const char* target = state.target_path;
  it.set_status(item::kOutcomeNotPlaced);
  Access access = TestWrite(target);
  if (access == Access::kMissing) {
    // A rename that fails leaves the file not in place; it must not count
    // as installed.
    if (!MoveFileA(temporary, target)) return;
    state.install.journal.Add(Change::kFileNew, target);
    it.set_status(item::kOutcomeNew);
    return;
  }
  const bool read_only = access == Access::kDenied;
  if (read_only) SetReadOnly(target, false);
  // An old file that cannot go to its backup (in use, or every backup name
  // taken) is never deleted: a rollback could not bring it back, and one
  // that another program holds open with delete sharing would only vanish
  // once that program closes it, after the new file failed to take its name.
  if (!MoveTargetToBackup(state, target, read_only)) {
    ResolveLocked(state, it, temporary, read_only);
    return;
  }
  if (!MoveFileA(temporary, target)) return;  // outcome 27: not in place
  if (read_only) SetReadOnly(target, true);
  it.set_status(item::kOutcomeReplaced);
}

bool PutNewFileInPlace(SetupState& state, FileItem& it, FileHandle temporary) {
  // The rename never replaces a file, so it fails for any target that
  // exists, and no look-up is needed first.
  if (!RenameOpenFile(temporary, state.target_path)) return false;
  state.install.journal.Add(Change::kFileNew, state.target_path);
  it.set_status(item::kOutcomeNew);
  return true;
}

void ResolveLockedTarget(SetupState& state, FileItem& it, const char* temporary) {
  ResolveLocked(state, it, temporary, false);
}

bool ReplaceAtRestart(SetupState& state, const char* destination, const char* source) {
  return ReplaceAtRestartFor(state, destination, source, false);
}

bool WithdrawWininitReplacement(const char* destination, const char* source) {
  char short_source[kPathCapacity], short_destination[kPathCapacity], ini[kPathCapacity];
  DWORD n = GetShortPathNameA(source, short_source, sizeof short_source);
  if (n == 0 || n >= sizeof short_source) return false;
  n = GetShortPathNameA(destination, short_destination, sizeof short_destination);
  if (n == 0 || n >= sizeof short_destination) CopyText(short_destination, sizeof short_destination, destination);
  WininitPath(ini);
  return EditWininit(ini, 0, [&](uint8_t* text, size_t* size, size_t) {
    size_t left = RemoveRenameLine(text, *size, short_destination, short_source);
    bool removed = left != *size;
    *size = left;
    return removed;
  });
}

namespace {

// number 1 of the journal record: the destination was read-only.
bool ReplaceAtRestartFor(SetupState& state, const char* destination, const char* source, bool read_only) {
  bool ok = ScheduleAtRestart(state, destination, source);
  // Deletions are the program's own clean-up, which a rollback keeps.
  if (ok && destination)
    state.install.journal.Add(Change::kRestartScheduled, destination, source, "", read_only ? 1 : 0);
  LogLine line(state, "restart");
  if (destination)
    line.Text("replace ").Text(destination).Text(" with ").Text(source);
  else
    line.Text("delete ").Text(source);
  line.Text(state.nt ? " at the next restart (MoveFileEx): " : " at the next restart (WININIT.INI): ")
      .Text(ok ? "scheduled" : "failed");
  return ok;
}

bool ScheduleAtRestart(SetupState& state, const char* destination, const char* source) {
  if (state.nt) {
    DWORD flags = MOVEFILE_DELAY_UNTIL_REBOOT | (destination ? MOVEFILE_REPLACE_EXISTING : 0);
    return MoveFileExA(source, destination, flags) != 0;
  }
  char short_source[kPathCapacity], short_destination[kPathCapacity], ini[kPathCapacity];
  DWORD n = GetShortPathNameA(source, short_source, sizeof short_source);
  if (n == 0 || n >= sizeof short_source) return false;
  WininitPath(ini);
  if (destination == nullptr) return AddWininitLine("NUL", short_source, ini);
  // The target of a replacement may not exist yet; its folder then gives the
  // short form and the name is kept as it is.
  n = GetShortPathNameA(destination, short_destination, sizeof short_destination);
  if (n == 0 || n >= sizeof short_destination) CopyText(short_destination, sizeof short_destination, destination);
  return AddWininitLine(short_destination, short_source, ini);
}

}  // namespace

}  // namespace tarnix
