#include "uninstall/removal_paths.h"

#include <cstring>

#include "common/system_entries.h"
#include "common/text.h"
#include "engine/shared_registry_keys.h"

namespace tarnix {

namespace {

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// "X:" or "X:\a\b": a full folder path on a drive, without trailing backslash.
bool IsFullFolder(const char* text, size_t n) {
  if (n < 2 || !IsDriveLetter(text[0]) || text[1] != ':') return false;
  if (n == 2) return true;
  return text[2] == '\\' && ArePlainComponents(text + 3, n - 3);
}

bool AppendSpan(char* out, size_t capacity, const char* text, size_t n) {
  size_t used = std::strlen(out);
  if (capacity - used <= n) return false;
  std::memcpy(out + used, text, n);
  out[used + n] = '\0';
  return true;
}

bool HasLinkExtension(TextSpan name) {
  if (name.size < 5) return false;
  const char* ext = name.data + name.size - 4;
  return EqualsNoCaseN(ext, ".lnk", 4) || EqualsNoCaseN(ext, ".pif", 4);
}

int CountComponents(const char* text) {
  if (*text == '\0') return 0;
  int n = 1;
  for (; *text; text = NextChar(text))
    if (*text == '\\') ++n;
  return n;
}

}  // namespace

bool InstallFolderFromOwnPath(const char* own_path, TextSpan below, char* out, size_t capacity) {
  CopyText(out, capacity, "");
  if (below.size == 0) return true;
  if (!ArePlainComponents(below.data, below.size)) return false;
  size_t n = std::strlen(own_path);
  if (n <= below.size) return false;
  // The byte before the path below must be a separator, not a second byte.
  size_t at = 0;
  while (at < n - below.size - 1) at += CharSize(own_path, at, n);
  if (at != n - below.size - 1 || own_path[at] != '\\') return false;
  if (!EqualsNoCaseN(own_path + n - below.size, below.data, below.size)) return false;
  size_t folder = n - below.size;  // with its backslash
  if (!IsFullFolder(own_path, folder - 1) || folder >= capacity) return false;
  return CopyTextN(out, capacity, own_path, folder);
}

bool IsPlacedFolder(TextSpan folder) {
  return folder.size >= 3 && EndsWithSeparator(folder.data, folder.size) && IsFullFolder(folder.data, folder.size - 1u);
}

bool IsPlacedFile(TextSpan path) {
  size_t slash = 0;  // after the last separator
  for (size_t i = NextSeparator(path.data, 0, path.size); i < path.size; i = NextSeparator(path.data, i + 1, path.size))
    slash = i + 1;
  return slash >= 3 && IsFullFolder(path.data, slash - 1) && IsPlainName(path.data + slash, path.size - slash);
}

bool IsDriveRoot(const char* path) {
  size_t n = std::strlen(path);
  return n >= 2 && n <= 3 && path[1] == ':' && (n == 2 || path[2] == '\\');
}

bool IsBelowInstallFolder(const FileRecord& record) {
  return record.folder.size > 0 && record.folder.data[0] == '.';
}

int FoldersBelowInstallFolder(const FileRecord& record) {
  if (!IsBelowInstallFolder(record) || record.folder.size < 3) return 0;
  int n = 1;
  for (size_t i = NextSeparator(record.folder.data, 2, record.folder.size); i < record.folder.size;
       i = NextSeparator(record.folder.data, i + 1, record.folder.size))
    ++n;
  return n;
}

bool ComposeRecordPath(const FileRecord& record, const char* install_folder, char* out, size_t capacity) {
  CopyText(out, capacity, "");
  const TextSpan& folder = record.folder;
  if (record.name.size > 0 && !IsPlainName(record.name.data, record.name.size)) return false;
  if (IsBelowInstallFolder(record)) {
    size_t base = std::strlen(install_folder);
    if (base < 3 || !EndsWithSeparator(install_folder, base)) return false;
    if (!CopyText(out, capacity, install_folder)) return false;
    out[base - 1] = '\0';
    if (folder.size > 1) {
      if (folder.data[1] != '\\' || !ArePlainComponents(folder.data + 2, folder.size - 2u)) return false;
      if (!AppendSpan(out, capacity, folder.data + 1, folder.size - 1u)) return false;
    }
  } else {
    if (!IsFullFolder(folder.data, folder.size)) return false;
    if (!AppendSpan(out, capacity, folder.data, folder.size)) return false;
  }
  if (record.name.size == 0) return std::strlen(out) > 2;  // never a drive
  return AppendSpan(out, capacity, "\\", 1) && AppendSpan(out, capacity, record.name.data, record.name.size);
}

ShortcutPlace PlanShortcut(const ShortcutRecord& record, const ShortcutRoot* roots, int root_count,
                           char* link_path, size_t capacity, int* levels) {
  CopyText(link_path, capacity, "");
  *levels = 0;
  if (!IsFullFolder(record.folder.data, record.folder.size) || !IsPlainName(record.name.data, record.name.size) ||
      !HasLinkExtension(record.name))
    return ShortcutPlace::kRefused;
  if (!AppendSpan(link_path, capacity, record.folder.data, record.folder.size) ||
      !AppendSpan(link_path, capacity, "\\", 1) ||
      !AppendSpan(link_path, capacity, record.name.data, record.name.size))
    return ShortcutPlace::kRefused;
  // The deepest root that holds the folder decides: Programs lies inside the
  // Start menu.
  const ShortcutRoot* best = nullptr;
  size_t best_length = 0;
  for (int i = 0; i < root_count; ++i) {
    const char* root = roots[i].path;
    size_t n = root ? std::strlen(root) : 0;
    if (n < 3 || n > record.folder.size || n <= best_length) continue;
    if (!EqualsNoCaseN(record.folder.data, root, n)) continue;
    if (n < record.folder.size && record.folder.data[n] != '\\') continue;
    best = &roots[i];
    best_length = n;
  }
  if (best == nullptr) return ShortcutPlace::kOutside;
  char below[kLongPathCapacity] = {};
  if (best_length < record.folder.size &&
      !AppendSpan(below, sizeof below, record.folder.data + best_length + 1, record.folder.size - best_length - 1))
    return ShortcutPlace::kRefused;
  int components = CountComponents(below);
  if (!best->holds_folders) return components == 0 ? ShortcutPlace::kInside : ShortcutPlace::kOutside;
  // A list of folders with depth backslashes made depth + 1 folders.
  int made = record.depth + 1;
  *levels = components < made ? components : made;
  return ShortcutPlace::kInside;
}

namespace {

// Keys that the system and every program share. Neither they nor a key above
// them may go as a tree: a record naming one is refused.
constexpr const char* kSharedKeys[] = {
    "Software\\Microsoft\\Windows\\CurrentVersion\\Run",
    "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall",
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths",
    "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon",
    "Software\\Classes\\CLSID",
    "Software\\Classes\\Interface",
    "Software\\Classes\\TypeLib",
    "Software\\Policies\\Microsoft",
    "Software\\Wow6432Node\\Microsoft",
    "System\\CurrentControlSet\\Services",
    "System\\CurrentControlSet\\Control\\Session Manager",
    "Control Panel\\Desktop",
    "Control Panel\\International",
    "*\\shellex\\ContextMenuHandlers",
    "*\\shell\\open",
    "Directory\\shell\\open",
    "Folder\\shell\\open",
};

// True when the path is one of the shared keys or lies above one.
bool IsSharedKeyOrAbove(const TextSpan& p) {
  for (const char* shared : kSharedKeys) {
    size_t n = std::strlen(shared);
    if (p.size <= n && EqualsNoCaseN(p.data, shared, p.size) && (p.size == n || shared[p.size] == '\\'))
      return true;
  }
  return false;
}

// The path after prefix and its separator (empty when it is prefix itself);
// false when the path does not begin with that key.
bool AfterKey(TextSpan p, const char* prefix, TextSpan* rest) {
  size_t n = std::strlen(prefix);
  if (p.size < n || !EqualsNoCaseN(p.data, prefix, n) || (p.size > n && p.data[n] != '\\')) return false;
  size_t skip = p.size > n ? n + 1 : n;
  *rest = TextSpan{p.data + skip, static_cast<uint16_t>(p.size - skip)};
  return true;
}

// ControlSet001 and its kin: the key that CurrentControlSet names.
bool AfterNumberedControlSet(TextSpan p, TextSpan* rest) {
  constexpr char kPrefix[] = "System\\ControlSet";
  constexpr size_t n = sizeof kPrefix - 1;
  if (p.size < n + 3 || !EqualsNoCaseN(p.data, kPrefix, n)) return false;
  for (size_t i = n; i < n + 3; ++i)
    if (p.data[i] < '0' || p.data[i] > '9') return false;
  TextSpan tail{p.data + n + 3, static_cast<uint16_t>(p.size - n - 3)};
  if (tail.size > 0 && tail.data[0] != '\\') return false;
  *rest = tail;
  return true;
}

// True when prefix followed by rest is a shared key or one above it. A path
// that does not fit cannot be compared, so it is not trusted.
bool IsSharedWithPrefix(const char* prefix, TextSpan rest, bool (*shared)(const TextSpan&)) {
  char key[kPathCapacity];
  if (!CopyText(key, sizeof key, prefix) || !AppendSpan(key, sizeof key, rest.data, rest.size)) return true;
  return shared(TextSpan{key, static_cast<uint16_t>(std::strlen(key))});
}

// A shared key, or one above it, by any of its names: the classes of a
// hive are what HKEY_CLASSES_ROOT shows, a numbered control set is what
// CurrentControlSet names, Software\Wow6432Node is the 32-bit Software.
bool IsSharedUnderAnyName(const TextSpan& p) {
  if (IsSharedKeyOrAbove(p)) return true;
  TextSpan rest;
  if (AfterKey(p, "Software\\Classes", &rest) && rest.size > 0 && IsSharedKeyOrAbove(rest)) return true;
  if (AfterKey(p, "Software\\Wow6432Node", &rest) && rest.size > 0)
    return IsSharedWithPrefix("Software\\", rest, IsSharedUnderAnyName);
  if (AfterNumberedControlSet(p, &rest))
    return IsSharedWithPrefix("System\\CurrentControlSet", rest, IsSharedKeyOrAbove);
  return false;
}

bool HasTwoComponents(TextSpan p) { return NextSeparator(p.data, 0, p.size) < p.size; }

}  // namespace

bool IsPlainKeyPath(const RegistryKeyRecord& record) {
  if (record.root < uninstall::kFirstRootHandle || record.root > uninstall::kLastRootHandle) return false;
  // Key names may hold any character but the backslash; none may be empty.
  const TextSpan& p = record.path;
  if (p.size == 0 || p.data[0] == '\\' || EndsWithSeparator(p.data, p.size)) return false;
  for (size_t i = 0; i < p.size; i += CharSize(p.data, i, p.size)) {
    if (static_cast<unsigned char>(p.data[i]) < 0x20) return false;
    if (p.data[i] == '\\' && i + 1 < p.size && p.data[i + 1] == '\\') return false;
  }
  return true;
}

bool IsRemovableKey(const RegistryKeyRecord& record) {
  if (!IsPlainKeyPath(record)) return false;
  // A product's key lies below a vendor's (Software\Vendor at least): one
  // component would be all of Software, or all of a root's classes.
  TextSpan p = record.path;
  if (record.root == uninstall::kLastRootHandle) {
    // HKEY_USERS: below each user's hive lie the names of HKEY_CURRENT_USER
    // (below its "_Classes" hive those of HKEY_CLASSES_ROOT, which the
    // shared list holds too), and the same rule holds there.
    size_t hive = NextSeparator(p.data, 0, p.size);
    if (hive >= p.size) return false;
    p = TextSpan{p.data + hive + 1, static_cast<uint16_t>(p.size - hive - 1)};
  }
  return HasTwoComponents(p) && !IsSharedUnderAnyName(p);
}

bool OwnedKeysAreRemovable(ByteView system_changes) {
  SystemEntryWalk walk(system_changes);
  SystemEntry e;
  while (walk.Next(&e)) {
    if (e.kind != system_entry::kRegistryValue || (e.flags & system_entry::kKeyIsOurs) == 0) continue;
    RegistryKeyRecord key{uninstall::kFirstRootHandle + e.root,
                          TextSpan{reinterpret_cast<const char*>(e.key.data), e.key.size}};
    if (!IsRemovableKey(key)) return false;
  }
  return true;
}

bool UninstallEntryKey(TextSpan product, char* out, size_t capacity) {
  CopyText(out, capacity, "");
  if (product.size == 0 || NextSeparator(product.data, 0, product.size) != product.size) return false;
  for (uint16_t i = 0; i < product.size; ++i)
    if (static_cast<unsigned char>(product.data[i]) < 0x20) return false;
  return CopyText(out, capacity, kUninstallKey) && AppendSpan(out, capacity, product.data, product.size);
}

}  // namespace tarnix
