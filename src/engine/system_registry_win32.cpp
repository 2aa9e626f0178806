#include "engine/system_registry_win32.h"

#include <shlobj.h>

#include <cstring>

#include "common/path_names.h"
#include "common/system_entries.h"
#include "common/system_library.h"
#include "common/text.h"
#include "common/win32_handles.h"

namespace tarnix {

namespace {

constexpr DWORD kBroadcastTimeout = 5000;  // milliseconds per window

bool RunsOn64BitWindows() {
  using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
  static int known = -1;
  if (known < 0) {
    BOOL wow64 = FALSE;
    auto is_wow64 = LookUpFunction<IsWow64ProcessFn>(GetModuleHandleA("kernel32.dll"), "IsWow64Process");
    known = is_wow64 && is_wow64(GetCurrentProcess(), &wow64) && wow64 ? 1 : 0;
  }
  return known == 1;
}

LONG DeleteOneKey(HKEY root, const char* key, REGSAM view) {
  using RegDeleteKeyExFn = LONG(WINAPI*)(HKEY, LPCSTR, REGSAM, DWORD);
  if (view != 0) {
    auto delete_ex = LookUpFunction<RegDeleteKeyExFn>(GetModuleHandleA("advapi32.dll"), "RegDeleteKeyExA");
    if (delete_ex) return delete_ex(root, key, view, 0);
  }
  return RegDeleteKeyA(root, key);
}

bool IsEmptyKey(HKEY root, const char* key, REGSAM view) {
  UniqueKey k;
  if (RegOpenKeyExA(root, key, 0, KEY_READ | view, k.put()) != ERROR_SUCCESS) return false;
  DWORD subkeys = 1, values = 1;
  if (RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr) != ERROR_SUCCESS)
    return false;
  return subkeys == 0 && values == 0;
}

}  // namespace

REGSAM ViewAccess(uint8_t view) {
  if (!RunsOn64BitWindows()) return 0;
  if (view == system_entry::k64BitView) return KEY_WOW64_64KEY;
  if (view == system_entry::k32BitView) return KEY_WOW64_32KEY;
  return 0;
}

int ExistingDepth(HKEY root, const char* key, REGSAM view) {
  char prefix[kPathCapacity];
  int depth = 0;
  for (const char* p = key;; p = NextChar(p)) {
    if (*p != '\\' && *p != '\0') continue;
    size_t n = static_cast<size_t>(p - key);
    if (n > 0 && CopyTextN(prefix, sizeof prefix, key, n)) {
      UniqueKey k;
      if (RegOpenKeyExA(root, prefix, 0, KEY_READ | view, k.put()) != ERROR_SUCCESS) return depth;
      ++depth;
    }
    if (*p == '\0') return depth;
  }
}

void RemoveEmptyKeys(HKEY root, const char* key, int keep_depth, REGSAM view) {
  char path[kPathCapacity];
  if (!CopyText(path, sizeof path, key)) return;
  int depth = 1;
  for (const char* p = path; *p; p = NextChar(p))
    if (*p == '\\') ++depth;
  for (; depth > keep_depth && depth > 0; --depth) {
    if (!IsEmptyKey(root, path, view) || DeleteOneKey(root, path, view) != ERROR_SUCCESS) return;
    char* slash = LastSeparator(path);
    if (!slash) return;
    *slash = '\0';
  }
}

bool DeleteKeyWithSubkeys(HKEY root, const char* key, REGSAM view) {
  char path[kPathCapacity];
  if (!CopyText(path, sizeof path, key)) return false;
  // Depth first, one level at a time: Windows NT deletes only keys without
  // subkeys.
  for (int guard = 0; guard < 4096; ++guard) {
    UniqueKey k;
    LONG r = RegOpenKeyExA(root, path, 0, KEY_READ | view, k.put());
    if (r == ERROR_FILE_NOT_FOUND) return true;
    if (r != ERROR_SUCCESS) return false;
    char child[kPathCapacity];
    DWORD n = sizeof child;
    if (RegEnumKeyExA(k.get(), 0, child, &n, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
      size_t len = std::strlen(path);
      if (len + 1 + n + 1 > sizeof path || std::strlen(key) > len) return false;
      path[len] = '\\';
      CopyText(path + len + 1, sizeof path - len - 1, child);
      continue;
    }
    k.reset();
    if (DeleteOneKey(root, path, view) != ERROR_SUCCESS) return false;
    if (std::strlen(path) <= std::strlen(key)) return true;
    *LastSeparator(path) = '\0';
  }
  return false;
}

bool QueryValue(HKEY key, const char* name, DWORD* type, MemSlot* out, DWORD* size) {
  DWORD n = 0;
  if (RegQueryValueExA(key, name, nullptr, type, nullptr, &n) != ERROR_SUCCESS) return false;
  if (!out->Alloc(size_t{n} + 2)) return false;
  if (RegQueryValueExA(key, name, nullptr, type, out->data(), &n) != ERROR_SUCCESS) return false;
  *size = n;
  return true;
}

HKEY EnvironmentRoot(uint8_t scope) {
  return scope == system_entry::kSystemScope ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

const char* EnvironmentKey(uint8_t scope) {
  return scope == system_entry::kSystemScope ? "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment"
                                             : "Environment";
}

void BroadcastEnvironmentChange() {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("Environment"),
                      SMTO_ABORTIFHUNG, kBroadcastTimeout, &result);
}

void NotifyAssociationChange() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

}  // namespace tarnix
