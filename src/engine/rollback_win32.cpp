// Puts the machine back as it was before a run that failed or was stopped:
// the run's journal is undone from its last change to its first. Each step
// that cannot be undone is logged and makes the rollback incomplete; the
// others go on, so that as little as possible stays.
#include <windows.h>

#include <cstring>

#include "common/install_log.h"
#include "common/mem_slot.h"
#include "common/path_names.h"
#include "common/system_library.h"
#include "common/win32_handles.h"
#include "common/win32_host.h"
#include "engine/installation.h"
#include "engine/pending_renames.h"
#include "engine/shared_registry_keys.h"
#include "engine/path_ops.h"
#include "engine/system_registry_win32.h"

namespace tarnix {

namespace {

constexpr char kSessionManager[] = "System\\CurrentControlSet\\Control\\Session Manager";
constexpr char kPendingRenames[] = "PendingFileRenameOperations";
constexpr wchar_t kPendingRenamesW[] = L"PendingFileRenameOperations";

bool Exists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool DeleteIfThere(const char* path) {
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES) return true;
  if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path, a & ~DWORD{FILE_ATTRIBUTE_READONLY});
  return DeleteFileA(path) != 0;
}

bool PutBackup(const ChangeRecord& r) {
  if (!Exists(r.b) || !DeleteIfThere(r.a) || !MoveFileA(r.b, r.a)) return false;
  if (r.number == 1) SetFileAttributesA(r.a, GetFileAttributesA(r.a) | FILE_ATTRIBUTE_READONLY);
  return true;
}

using QueryValueW = LONG(WINAPI*)(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
using SetValueW = LONG(WINAPI*)(HKEY, LPCWSTR, DWORD, DWORD, const BYTE*, DWORD);

// Takes the pair whose source is source out of PendingFileRenameOperations.
// The list is read and written in UTF-16, as the registry keeps it: the
// ANSI functions would turn other programs' names that the code page cannot
// spell into question marks. The wide functions are looked up, for the
// Windows 95 family has none to import (and no such list).
bool WithdrawPendingRename(const char* source) {
  UniqueModule advapi(LoadSystemLibrary("ADVAPI32.DLL"));
  auto query = LookUpFunction<QueryValueW>(advapi.get(), "RegQueryValueExW");
  auto set = LookUpFunction<SetValueW>(advapi.get(), "RegSetValueExW");
  WCHAR wide[kLongPathCapacity];
  int n = MultiByteToWideChar(AreFileApisANSI() ? CP_ACP : CP_OEMCP, 0, source, -1, wide, kLongPathCapacity);
  if (query == nullptr || set == nullptr || n <= 1) return false;
  char16_t units[kLongPathCapacity];
  for (int i = 0; i < n; ++i) units[i] = static_cast<char16_t>(wide[i]);
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.put()) !=
      ERROR_SUCCESS)
    return false;
  DWORD type = 0, size = 0;
  MemSlot list;
  if (query(key.get(), kPendingRenamesW, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_MULTI_SZ ||
      size == 0 || !list.Alloc(size + 2) ||
      query(key.get(), kPendingRenamesW, nullptr, &type, list.data(), &size) != ERROR_SUCCESS)
    return false;
  size_t left = RemovePendingRename(list.data(), size, units, static_cast<size_t>(n - 1));
  if (left == size) return false;
  if (IsEmptyRenameList(list.data(), left)) return RegDeleteValueA(key.get(), kPendingRenames) == ERROR_SUCCESS;
  return set(key.get(), kPendingRenamesW, 0, REG_MULTI_SZ, list.data(), static_cast<DWORD>(left)) == ERROR_SUCCESS;
}

// Takes the replacement of destination by source out of the system's list
// for the next restart, and deletes source, which waited for it. A
// destination that was read-only (number 1) becomes so again.
bool WithdrawRestartReplacement(SetupState& state, const ChangeRecord& r) {
  bool withdrawn = false;
  if (state.nt) {
    withdrawn = WithdrawPendingRename(r.b);
  } else {
    withdrawn = WithdrawWininitReplacement(r.a, r.b);
  }
  DWORD a = GetFileAttributesA(r.a);
  if (withdrawn && r.number == 1 && a != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(r.a, a | FILE_ATTRIBUTE_READONLY);
  return DeleteIfThere(r.b) && withdrawn;
}

bool LowerSharedCount(const ChangeRecord& r) {
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS) return false;
  if (r.number == 0) return RegDeleteValueA(key.get(), r.a) == ERROR_SUCCESS;
  DWORD count = r.number;
  return RegSetValueExA(key.get(), r.a, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count) ==
         ERROR_SUCCESS;
}

bool TakeFontBack(SetupState& state, const ChangeRecord& r) {
  RemoveFontResourceA(r.a);
  BroadcastFontChange();
  if (r.b[0] == '\0') return true;
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, state.nt ? kFontsNt : kFonts9x, 0, KEY_SET_VALUE, key.put()) != ERROR_SUCCESS)
    return false;
  if (r.number == 0) return RegDeleteValueA(key.get(), r.b) == ERROR_SUCCESS;
  return RegSetValueExA(key.get(), r.b, 0, REG_SZ, reinterpret_cast<const BYTE*>(r.c),
                        static_cast<DWORD>(std::strlen(r.c) + 1)) == ERROR_SUCCESS;
}

// A value the run wrote gets back the data it held (c: u32 n, then n bytes:
// u32 type and the data; n = 0 for none), or goes with the levels of its key
// below the first keep components, as far as they are left empty.
bool PutValueBack(HKEY root, REGSAM view, const char* key_path, const char* name, const char* c, int keep) {
  LONG done = ERROR_SUCCESS;
  {
    UniqueKey key;
    LONG opened = RegOpenKeyExA(root, key_path, 0, KEY_SET_VALUE | view, key.put());
    uint32_t held[2] = {};
    std::memcpy(held, c, 4);
    if (held[0]) std::memcpy(held + 1, c + 4, 4);
    if (opened != ERROR_FILE_NOT_FOUND)
      done = opened != ERROR_SUCCESS ? opened
             : held[0] ? RegSetValueExA(key.get(), name, 0, held[1], reinterpret_cast<const BYTE*>(c + 8), held[0] - 4)
                       : RegDeleteValueA(key.get(), name);
  }
  RemoveEmptyKeys(root, key_path, keep, view);
  return done == ERROR_SUCCESS || done == ERROR_FILE_NOT_FOUND;
}

// The remembered folder's value; number: root index | levels made << 8.
bool RemoveFolderValue(const ChangeRecord& r) {
  int depth = 1;
  for (const char* p = r.a; *p; p = NextChar(p)) depth += *p == '\\';
  constexpr char kNone[4] = {};
  return PutValueBack(RegistryRoot(r.number & 0xFF), 0, r.a, r.b, kNone, depth - static_cast<int>(r.number >> 8));
}

// The entry goes, and the section and the file when they were made for it
// (a file made by this run holds nothing else).
bool RemoveIniEntry(const ChangeRecord& r) {
  if (!Exists(r.a)) return true;
  bool removed = WritePrivateProfileStringA(r.b, r.c, nullptr, r.a) != 0;
  char probe[4];
  if ((r.number & kIniSectionMade) && GetPrivateProfileSectionA(r.b, probe, sizeof probe, r.a) == 0)
    WritePrivateProfileStringA(r.b, nullptr, nullptr, r.a);
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, r.a);  // flushes the cache
  return (r.number & kIniFileMade) ? DeleteFileA(r.a) != 0 : removed;
}

bool Undo(SetupState& state, const InstallFollowUps& follow_ups, const ChangeRecord& r) {
  switch (r.kind) {
    case Change::kFileNew: return DeleteIfThere(r.a);
    case Change::kFileReplaced: return PutBackup(r);
    case Change::kFolderMade: return RemoveDirectoryA(r.a) != 0 || !Exists(r.a);
    case Change::kRestartScheduled: return WithdrawRestartReplacement(state, r);
    case Change::kSharedCount: return LowerSharedCount(r);
    case Change::kFontAdded: return TakeFontBack(state, r);
    case Change::kRegistered:
      UnregisterComponent(r.a);
      return true;
    // Written after the files: undone only when the uninstall data is cut
    // before its record of them.
    case Change::kRegistryValue: return RemoveFolderValue(r);
    case Change::kIniEntry: return RemoveIniEntry(r);
    case Change::kValueWritten:
      return PutValueBack(RegistryRoot(r.number & 0xF), ViewAccess(static_cast<uint8_t>(r.number >> 4 & 0xF)), r.a,
                          r.b, r.c, static_cast<int>(r.number >> 8 & 0xFF));
  }
  return false;
}

const char* What(Change kind) {
  switch (kind) {
    case Change::kFileNew: return "new file removed";
    case Change::kFileReplaced: return "old file put back";
    case Change::kFolderMade: return "new folder removed";
    case Change::kRestartScheduled: return "replacement at the next restart withdrawn";
    case Change::kSharedCount: return "shared count lowered";
    case Change::kFontAdded: return "font taken out";
    case Change::kRegistered: return "component unregistered";
    case Change::kRegistryValue:
    case Change::kValueWritten: return "value undone";
    case Change::kIniEntry: return "entry removed";
  }
  return "";
}

}  // namespace

bool UndoJournal(SetupState& state, const InstallFollowUps& follow_ups, const char* keep, uint32_t first) {
  ChangeJournal& journal = state.install.journal;
  if (journal.count() == 0 && journal.complete()) {
    if (state.install.rollback == RollbackOutcome::kNone) state.install.rollback = RollbackOutcome::kComplete;
    return true;
  }
  // Folders the run made may be the process's current folder.
  char windows[kPathCapacity];
  if (GetWindowsDirectoryA(windows, sizeof windows) > 0) SetCurrentDirectoryA(windows);
  uint32_t failed = 0;
  for (uint32_t i = journal.count(); i-- > first;) {
    ChangeRecord r = journal.At(i);
    if (failed > 0 && keep && keep[0] && r.kind == Change::kFileNew && EqualsNoCase(r.a, keep)) {
      LogLine(state, "rollback").Text(r.a).Text(": kept for what could not be undone");
      continue;
    }
    bool done = Undo(state, follow_ups, r);
    if (!done) ++failed;
    LogLine(state, "rollback").Text(r.a).Text(": ").Text(done ? What(r.kind) : "could not be undone");
  }
  bool complete = failed == 0 && journal.complete();
  {
    LogLine line(state, "rollback");
    if (complete)
      line.Text(first ? "the changes after the files were undone" : "nothing was changed");
    else
      line.Number(static_cast<long>(failed)).Text(journal.complete() ? " changes could not be undone"
                                                                      : " changes could not be undone; "
                                                                        "some changes were not recorded");
  }
  // The changes before first stay, and so does their record.
  if (first == 0) journal.Clear();
  state.install.rollback = complete ? RollbackOutcome::kComplete : RollbackOutcome::kIncomplete;
  return complete;
}

}  // namespace tarnix
