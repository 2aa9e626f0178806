// The removal, in the order that keeps every step safe: what stays and what
// goes is decided first (shared counts, questions); the components that go
// are unregistered while all files are still there; files go in the reverse
// order of their installation; then the shortcuts, the registry keys, the
// uninstall entry, and the folders left empty. Nothing is followed through a
// junction or link below the install folder.
#include "uninstall/removal_win32.h"

#include <windows.h>
#include <shlobj.h>

#include <cstring>

#include "common/mem_slot.h"
#include "common/system_library.h"
#include "common/text.h"
#include "common/win32_handles.h"
#include "engine/font_name.h"
#include "engine/installation.h"
#include "engine/shared_registry_keys.h"
#include "engine/system_changes_win32.h"
#include "engine/uninstall_data.h"
#include "common/system_entries.h"
#include "uninstall/give_back_records.h"
#include "uninstall/progress_window_win32.h"
#include "uninstall/uninstall_texts.h"

namespace tarnix {

namespace {

constexpr char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
constexpr char kFontsNt[] = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr char kFonts9x[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Fonts";
constexpr int kMaxKeyDepth = 32;

struct RootFolder {
  int csidl;
  bool holds_folders;
};
constexpr RootFolder kShortcutRoots[kMaxShortcutRoots] = {
    {CSIDL_PROGRAMS, true},         {CSIDL_STARTMENU, false},
    {CSIDL_STARTUP, false},         {CSIDL_DESKTOPDIRECTORY, false},
    {CSIDL_COMMON_PROGRAMS, true},  {CSIDL_COMMON_STARTMENU, false},
    {CSIDL_COMMON_STARTUP, false},  {CSIDL_COMMON_DESKTOPDIRECTORY, false},
};

bool SpecialFolder(int csidl, char* out) {
  out[0] = '\0';
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || list == nullptr) return false;
  bool ok = SHGetPathFromIDListA(list, out) != 0;
  IMalloc* malloc = nullptr;
  if (SUCCEEDED(SHGetMalloc(&malloc)) && malloc) {
    malloc->Free(list);
    malloc->Release();
  }
  return ok && out[0] != '\0';
}

HKEY PredefinedRoot(uint32_t value) {
  switch (value) {
    case 0x80000000:
      return HKEY_CLASSES_ROOT;
    case 0x80000001:
      return HKEY_CURRENT_USER;
    case 0x80000002:
      return HKEY_LOCAL_MACHINE;
    default:
      return HKEY_USERS;
  }
}

void ShowStep(RemovalContext& c, const char* path) {
  if (c.progress == nullptr) return;
  char text[kLongPathCapacity];
  UninstallText(*c.data, uninstall::kProgress, path, text, sizeof text);
  c.progress->Step(text);
}

// Deletes the key and everything below it. Windows 95 deletes a tree with
// RegDeleteKeyA; the NT family only a key without subkeys, so the subkeys
// go first.
bool DeleteKeyTree(HKEY parent, const char* path, int depth) {
  if (depth > kMaxKeyDepth) return false;
  {
    UniqueKey key;
    if (RegOpenKeyExA(parent, path, 0, KEY_READ | KEY_WRITE, key.put()) != ERROR_SUCCESS)
      return RegDeleteKeyA(parent, path) == ERROR_SUCCESS;
    char name[256];
    // Index 0 each time: the previous subkey is gone. One that cannot go
    // ends the loop. RegEnumKeyExA, which the setup imports anyway, not RegEnumKeyA.
    for (DWORD size = sizeof name;
         RegEnumKeyExA(key.get(), 0, name, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         size = sizeof name)
      if (!DeleteKeyTree(key.get(), name, depth + 1)) break;
  }
  return RegDeleteKeyA(parent, path) == ERROR_SUCCESS;
}

bool KeyExists(HKEY root, const char* path) {
  UniqueKey key;
  return RegOpenKeyExA(root, path, 0, KEY_READ, key.put()) == ERROR_SUCCESS;
}

enum class SharedUse { kStillUsed, kUnused, kUnknown };

// Lowers the file's SharedDLLs count; the value goes when it reaches 0.
SharedUse LowerSharedCount(const char* path) {
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.put()) !=
      ERROR_SUCCESS)
    return SharedUse::kUnknown;
  DWORD count = 0, type = 0, size = sizeof count;
  if (RegQueryValueExA(key.get(), path, nullptr, &type, reinterpret_cast<BYTE*>(&count), &size) !=
          ERROR_SUCCESS ||
      size > sizeof count)
    return SharedUse::kUnknown;
  if (count > 1) {
    count -= 1;
    RegSetValueExA(key.get(), path, 0, type, reinterpret_cast<const BYTE*>(&count), size);
    return SharedUse::kStillUsed;
  }
  RegDeleteValueA(key.get(), path);
  return SharedUse::kUnused;
}

// Takes the font out of the font table, and its entry out of the Fonts key
// when the entry still names this file: an entry of the same name for
// another file belongs to another font.
void RemoveInstalledFont(RemovalContext& c, const char* path) {
  char name[kFontNameCapacity];
  ReadFontName(path, name);
  RemoveFontResourceA(path);
  c.fonts_changed = true;
  if (name[0] == '\0') return;
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, c.state->nt ? kFontsNt : kFonts9x, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                    key.put()) != ERROR_SUCCESS)
    return;
  char entry[kFontNameCapacity + 16];
  CopyText(entry, sizeof entry, name);
  AppendText(entry, sizeof entry, " (TrueType)");
  char file[kPathCapacity] = {};
  DWORD type = 0, size = sizeof file - 1;
  if (RegQueryValueExA(key.get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(file), &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return;
  file[size < sizeof file ? size : sizeof file - 1] = '\0';
  if (EqualsNoCase(file, NamePart(path)) || EqualsNoCase(file, path)) RegDeleteValueA(key.get(), entry);
}

// A quiet removal takes the safe answer and keeps the file, as the setup's
// /Q does; otherwise the package decides whether the user is asked.
bool AskSharedRemoval(const RemovalContext& c, const char* path) {
  if (c.quiet) return false;
  if ((c.data->options & uninstall::kAskBeforeSharedRemoval) == 0) return true;
  char text[kLongPathCapacity], title[kPathCapacity];
  UninstallText(*c.data, uninstall::kAskSharedRemoval, path, text, sizeof text);
  UninstallText(*c.data, uninstall::kWindowTitle, nullptr, title, sizeof title);
  HWND owner = c.progress ? c.progress->window() : nullptr;
  return MessageBoxA(owner, text, title, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool IsReparsePoint(const char* path) {
  DWORD a = GetFileAttributesA(path);
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// What becomes of a file record, decided for all of them before anything is
// unregistered or deleted: only a file that goes is unregistered.
enum Fate : uint8_t {
  kFatePassedOver,  // a folder item, or dealt with by an earlier run
  kFateStays,       // kept at the installation, still counted, or kept by the user
  kFateGoes,        // deleted now or at the next restart
  kFateSkipped,     // its place cannot be trusted: the removal is incomplete
};

// The record's path, composed against the install folder of its section;
// false when it cannot be, or when it leads through a junction below the
// install folder.
bool SafeRecordPath(const RemovalContext& c, int section, const FileRecord& r, char* path) {
  char folder[kPathCapacity];
  if (!SectionInstallFolder(c, section, folder, sizeof folder) || !ComposeRecordPath(r, folder, path, kPathCapacity))
    return false;
  return !(IsBelowInstallFolder(r) && CrossesReparsePoint(folder, path));
}

Fate DecideFate(RemovalContext& c, int section, const FileRecord& r) {
  if ((r.options & uninstall::kHandled) || r.name.size == 0) return kFatePassedOver;
  char path[kPathCapacity];
  if (!SafeRecordPath(c, section, r, path)) return kFateSkipped;
  bool kept = (r.options & uninstall::kKept) != 0;
  if (r.options & uninstall::kSharedCount) {
    // The count the installation raised goes down. A file whose count is
    // unknown may be in use by programs that do not count: it stays. So
    // does one that others still count, and one the installation found.
    SharedUse use = LowerSharedCount(path);
    if (kept || use != SharedUse::kUnused || !AskSharedRemoval(c, path)) return kFateStays;
    return kFateGoes;
  }
  return kept ? kFateStays : kFateGoes;
}

// Writes the record's options byte in the data's own bytes.
void Mark(RemovalContext& c, const FileRecord& r, uint8_t options) {
  const uint8_t* at = reinterpret_cast<const uint8_t*>(r.name.data + r.name.size);
  size_t offset = static_cast<size_t>(at - c.data->file.data);
  if (c.marks != nullptr && r.name.data != nullptr && offset < c.data->file.size) c.marks[offset] = options;
}

void RemoveFileRecord(RemovalContext& c, int section, const FileRecord& r, Fate fate) {
  if (fate == kFateSkipped) c.incomplete = true;
  if (fate == kFateSkipped || (r.options & uninstall::kHandled)) return;
  char path[kPathCapacity];
  if (!SafeRecordPath(c, section, r, path)) {
    c.incomplete = true;
    return;
  }
  ShowStep(c, path);
  if (r.name.size == 0) {  // a folder item, unless it was there before
    // An upgrade finds the folder the version before made: the record of
    // the folders made knows better than the item's bit.
    if ((r.options & uninstall::kKept) && !RecordsMadeFolders(*c.data)) return;
    RemoveEmptyFolders(path, IsBelowInstallFolder(r) ? FoldersBelowInstallFolder(r) : 1, c.data);
    return;
  }
  if (fate == kFateStays) {
    Mark(c, r, r.options | uninstall::kHandled);
    return;
  }
  if (r.options & uninstall::kFont) RemoveInstalledFont(c, path);
  if (RemoveFileNowOrAtRestart(c, path)) {
    Mark(c, r, r.options | uninstall::kHandled);
  } else {
    // Its count is down already: a later run deletes it as a file of its own.
    c.incomplete = true;
    Mark(c, r, r.options & ~uninstall::kSharedCount);
  }
  if (IsBelowInstallFolder(r)) {
    char folder[kPathCapacity];
    CopyText(folder, sizeof folder, path);
    if (char* slash = LastSeparator(folder)) *slash = '\0';
    RemoveEmptyFolders(folder, FoldersBelowInstallFolder(r), c.data);
  }
}

// A file left for the restart keeps its folders until then. On the NT family
// they go at the restart too, from its own folder up to the install folder
// and after every file, as the list is carried out in order; one that is not
// empty by then stays. WININIT.INI deletes no folders.
void RemoveFoldersAtRestart(RemovalContext& c, const char* file, int levels, char* last_folder) {
  char folder[kPathCapacity];
  if (!CopyText(folder, sizeof folder, file)) return;
  if (char* slash = LastSeparator(folder)) *slash = '\0';
  if (EqualsNoCase(folder, last_folder)) return;  // its folders are on the list already
  CopyText(last_folder, kPathCapacity, folder);
  for (int i = 0; i < levels; ++i) {
    if (IsDriveRoot(folder) || IsReparsePoint(folder) || !MadeFolder(*c.data, folder) ||
        !ReplaceAtRestart(*c.state, nullptr, folder))
      return;
    char* slash = LastSeparator(folder);
    if (slash == nullptr || slash - folder <= 2) return;  // never the drive
    *slash = '\0';
  }
}

void RemoveShortcutRecord(RemovalContext& c, const ShortcutRecord& r) {
  char link[kPathCapacity];
  int levels = 0;
  if (PlanShortcut(r, c.roots, c.root_count, link, sizeof link, &levels) != ShortcutPlace::kInside) {
    c.incomplete = true;
    return;
  }
  ShowStep(c, link);
  if (!RemoveFileNowOrAtRestart(c, link)) c.incomplete = true;
  if (char* slash = LastSeparator(link)) *slash = '\0';
  RemoveEmptyFolders(link, levels);
}

void RemoveKeyRecord(RemovalContext& c, const RegistryKeyRecord& r) {
  char path[kPathCapacity];
  if (!IsRemovableKey(r) || !CopyTextN(path, sizeof path, r.path.data, r.path.size)) {
    c.incomplete = true;
    return;
  }
  ShowStep(c, path);
  HKEY root = PredefinedRoot(r.root);
  if (KeyExists(root, path) && !DeleteKeyTree(root, path, 0)) c.incomplete = true;
}

bool KeyIsEmpty(HKEY root, const char* path) {
  UniqueKey key;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
  DWORD subkeys = 0, values = 0;
  return RegQueryInfoKeyA(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                          nullptr, nullptr, nullptr) == ERROR_SUCCESS &&
         subkeys == 0 && values == 0;
}

// The value goes, and with it the levels of its key that the installation
// made, as far as they are left empty. False when the value stays.
bool GiveBackValue(const GiveBackRecord& r) {
  char path[kPathCapacity], name[kPathCapacity];
  if (!CopyTextN(path, sizeof path, r.a.data, r.a.size) || !CopyTextN(name, sizeof name, r.b.data, r.b.size))
    return false;
  HKEY root = PredefinedRoot(r.root);
  {
    UniqueKey key;
    LONG opened = RegOpenKeyExA(root, path, 0, KEY_SET_VALUE, key.put());
    if (opened == ERROR_FILE_NOT_FOUND) return true;  // gone with its key
    if (opened != ERROR_SUCCESS) return false;
    LONG deleted = RegDeleteValueA(key.get(), name[0] ? name : nullptr);
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) return false;
  }
  for (int level = 0; level < r.flags && KeyIsEmpty(root, path); ++level) {
    if (RegDeleteKeyA(root, path) != ERROR_SUCCESS) break;
    char* slash = LastSeparator(path);
    if (slash == nullptr) break;
    *slash = '\0';
  }
  return true;
}

// True when the file holds nothing but spaces and line ends.
bool IsBlankFile(const char* path) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kRead));
  if (!f.valid()) return false;
  uint8_t block[512];
  for (int64_t left = GetFileLength(f.get()); left > 0;) {
    size_t n = left < static_cast<int64_t>(sizeof block) ? static_cast<size_t>(left) : sizeof block;
    if (ReadExact(f.get(), block, n) != 0) return false;
    for (size_t i = 0; i < n; ++i)
      if (block[i] != ' ' && block[i] != '\r' && block[i] != '\n' && block[i] != '\t') return false;
    left -= static_cast<int64_t>(n);
  }
  return true;
}

// False when the entry stays, or the file made for it.
bool GiveBackIniEntry(const GiveBackRecord& r) {
  char file[kPathCapacity], section[kPathCapacity], key[kPathCapacity];
  if (!CopyTextN(file, sizeof file, r.a.data, r.a.size) ||
      !CopyTextN(section, sizeof section, r.b.data, r.b.size) || !CopyTextN(key, sizeof key, r.c.data, r.c.size))
    return false;
  // A file gone already holds no entry; one that cannot be looked at may.
  if (GetFileAttributesA(file) == INVALID_FILE_ATTRIBUTES) {
    DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
  }
  if (!WritePrivateProfileStringA(section, key, nullptr, file)) return false;
  char probe[4];
  if ((r.flags & uninstall::kIniSectionMadeFlag) && GetPrivateProfileSectionA(section, probe, sizeof probe, file) == 0)
    WritePrivateProfileStringA(section, nullptr, nullptr, file);
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);  // flushes the cache
  return !((r.flags & uninstall::kIniFileMadeFlag) && IsBlankFile(file) && !DeleteFileA(file));
}

// The Fonts entry gets back the file it named before the installation, if
// no one has claimed the name since (the removal deleted our own entry).
void GiveBackFontEntry(const RemovalContext& c, const GiveBackRecord& r) {
  char entry[kPathCapacity], file[kPathCapacity];
  if (!CopyTextN(entry, sizeof entry, r.a.data, r.a.size) || !CopyTextN(file, sizeof file, r.b.data, r.b.size))
    return;
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, c.state->nt ? kFontsNt : kFonts9x, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                    key.put()) != ERROR_SUCCESS)
    return;
  if (RegQueryValueExA(key.get(), entry, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) return;
  RegSetValueExA(key.get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(file),
                 static_cast<DWORD>(std::strlen(file)));
}

void GiveBack(RemovalContext& c) {
  const UninstallData& data = *c.data;
  for (int s = data.section_count - 1; s >= 0; --s) {
    if (data.sections[s].id != uninstall::kGiveBackSection) continue;
    ByteView body{data.file.data + data.sections[s].body, data.sections[s].size};
    uint32_t count = 0;
    if (!body.U32(0, &count)) continue;
    size_t pos = 4;
    for (uint32_t i = 0; i < count; ++i) {
      GiveBackRecord r;
      if (!ReadGiveBackRecord(body, &pos, &r)) break;
      if (r.kind == uninstall::kGiveBackValue && !GiveBackValue(r)) c.incomplete = true;
      if (r.kind == uninstall::kGiveBackIni && !GiveBackIniEntry(r)) c.incomplete = true;
      if (r.kind == uninstall::kGiveBackFont) GiveBackFontEntry(c, r);
    }
  }
}

ByteView SectionBody(const UninstallData& data, int s) {
  return ByteView{data.file.data + data.sections[s].body, data.sections[s].size};
}

// Calls visit(section, index, record) for every record of every section of
// the id, the last section first and in each section the last record first.
template <typename Visit>
bool ForEachRecordBackwards(const UninstallData& data, uint16_t id, Visit visit) {
  for (int s = data.section_count - 1; s >= 0; --s) {
    if (data.sections[s].id != id) continue;
    RecordIndex index;
    if (!index.Build(data, data.sections[s])) return false;
    for (uint32_t i = index.count(); i-- > 0;)
      if (!visit(s, index, i)) return false;
  }
  return true;
}

// Writes the shortcut as it was where the removal left none, with its
// folders, which were there before. False when it cannot be written.
bool WriteBackLink(char* link, ByteView bytes) {
  if (GetFileAttributesA(link) != INVALID_FILE_ATTRIBUTES) return true;  // another one has the name now
  for (size_t i = 3; link[i]; i = static_cast<size_t>(NextChar(link + i) - link))
    if (link[i] == '\\') {
      link[i] = '\0';
      CreateDirectoryA(link, nullptr);
      link[i] = '\\';
    }
  UniqueFile f(CreateFileForWrite(link));
  return f.valid() && WriteExact(f.get(), bytes.data, bytes.size) == 0;
}

// True when a shortcut section of an installation before the one of section
// s names the link (in data that installations extended one after the
// other): the link was the product's own when the later one moved it aside.
bool NamedEarlier(const RemovalContext& c, int s, const char* link) {
  while (s > 0 && c.data->sections[s].id != uninstall::kPlaceSection) --s;
  bool named = false;
  ForEachRecordBackwards(*c.data, uninstall::kShortcutSection, [&](int section, const RecordIndex& index, uint32_t i) {
    char path[kPathCapacity];
    int levels;
    named = named || (section < s && PlanShortcut(index.Shortcut(i), c.roots, c.root_count, path, sizeof path,
                                                  &levels) == ShortcutPlace::kInside &&
                      EqualsNoCase(path, link));
    return true;
  });
  return named;
}

// Section 4672, the last section first: false when a record does not fit or
// names a place no shortcut record may. With incomplete, each shortcut in a
// Start menu or on a desktop that was not the product's is written back.
bool EachLinkGiveBack(const RemovalContext& c, bool* incomplete) {
  const UninstallData& data = *c.data;
  for (int s = data.section_count - 1; s >= 0; --s) {
    if (data.sections[s].id != uninstall::kShortcutGiveBackSection) continue;
    ByteView body = SectionBody(data, s);
    uint32_t count = 0;
    size_t pos = 4;
    if (!body.U32(0, &count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      LinkGiveBack r;
      char link[kPathCapacity];
      int levels;
      if (!ReadLinkGiveBack(body, &pos, &r)) return false;
      ShortcutPlace place = PlanShortcut(r.link, c.roots, c.root_count, link, sizeof link, &levels);
      if (place == ShortcutPlace::kRefused) return false;
      if (incomplete && place == ShortcutPlace::kInside && !NamedEarlier(c, s, link) && !WriteBackLink(link, r.bytes))
        *incomplete = true;
    }
    if (pos != body.size) return false;
  }
  return true;
}

HKEY EntryRoot(const RemovalContext& c) {
  return (c.data->options & uninstall::kPerUserEntry) ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

// True when the entry at key_path starts this uninstaller: its path, quoted
// or (written by an older setup) not, in the long or the written form.
bool EntryNamesThisUninstaller(HKEY root, const char* key_path, const char* own_path) {
  char registered[kPathCapacity] = {};
  {
    UniqueKey key;
    if (RegOpenKeyExA(root, key_path, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return false;
    DWORD type = 0, size = sizeof registered - 1;
    if (RegQueryValueExA(key.get(), "UninstallString", nullptr, &type, reinterpret_cast<BYTE*>(registered),
                         &size) != ERROR_SUCCESS)
      registered[0] = '\0';
    registered[size < sizeof registered ? size : sizeof registered - 1] = '\0';
  }
  if (registered[0] == '"') {
    char* end = std::strchr(registered + 1, '"');
    if (end != nullptr) *end = '\0';
    std::memmove(registered, registered + 1, std::strlen(registered + 1) + 1);
  }
  char registered_long[kPathCapacity];
  LongForm(registered, registered_long);
  return EqualsNoCase(registered_long, own_path) || EqualsNoCase(registered, own_path);
}

// Removes the uninstall entry, if it is still this uninstaller's: a later
// installation of the product elsewhere has its own. Data that other
// products' installations extended has their entries too: each that starts
// this uninstaller goes with it, or it would stay in the list of programs
// with nothing behind it.
void RemoveUninstallEntry(RemovalContext& c) {
  HKEY root = EntryRoot(c);
  char key_path[kPathCapacity];
  if (UninstallEntryKey(c.data->texts[uninstall::kProductName], key_path, sizeof key_path) &&
      EntryNamesThisUninstaller(root, key_path, c.own_path) && !DeleteKeyTree(root, key_path, 0))
    c.incomplete = true;
  if (c.data->place_count < 2 || !CopyText(key_path, sizeof key_path, kUninstallKey)) return;
  UniqueKey list;
  if (RegOpenKeyExA(root, key_path, 0, KEY_READ, list.put()) != ERROR_SUCCESS) return;
  size_t base = std::strlen(key_path);
  char name[kPathCapacity];
  for (DWORD i = 0; RegEnumKeyA(list.get(), i, name, sizeof name) == ERROR_SUCCESS;) {
    if (!CopyText(key_path + base, sizeof key_path - base, name) ||
        !EntryNamesThisUninstaller(root, key_path, c.own_path)) {
      ++i;
    } else if (!DeleteKeyTree(root, key_path, 0)) {
      c.incomplete = true;
      ++i;
    }
  }
}

}  // namespace

void FindShortcutRoots(RemovalContext& c) {
  c.root_count = 0;
  for (const RootFolder& f : kShortcutRoots) {
    char* path = c.root_paths[c.root_count];
    if (!SpecialFolder(f.csidl, path)) continue;
    size_t n = std::strlen(path);
    if (n > 3 && LastSeparator(path) == path + n - 1) path[n - 1] = '\0';
    c.roots[c.root_count] = ShortcutRoot{path, f.holds_folders};
    ++c.root_count;
  }
}

bool CheckRecordPlaces(const RemovalContext& c) {
  char path[kPathCapacity];
  const UninstallData& data = *c.data;
  for (int s = 0; s < data.section_count; ++s) {
    if (data.sections[s].id != uninstall::kPlaceSection) continue;
    PlaceRecord place = ReadPlace(data, data.sections[s]);
    if (!IsPlacedFolder(place.install_folder) || !IsPlacedFile(place.uninstaller)) return false;
  }
  bool ok = ForEachRecordBackwards(data, uninstall::kFilesSection, [&](int s, const RecordIndex& index, uint32_t i) {
    char folder[kPathCapacity];
    return SectionInstallFolder(c, s, folder, sizeof folder) &&
           ComposeRecordPath(index.File(i), folder, path, sizeof path);
  });
  ok = ok && ForEachRecordBackwards(data, uninstall::kShortcutSection, [&](int, const RecordIndex& index, uint32_t i) {
    int levels;
    return PlanShortcut(index.Shortcut(i), c.roots, c.root_count, path, sizeof path, &levels) !=
           ShortcutPlace::kRefused;
  });
  ok = ok && ForEachRecordBackwards(data, uninstall::kRegistryKeysSection, [&](int, const RecordIndex& index,
                                                                               uint32_t i) {
    return IsRemovableKey(index.Key(i));
  });
  ok = ok && EachLinkGiveBack(c, nullptr);
  for (int s = 0; ok && s < data.section_count; ++s) {
    if (data.sections[s].id == uninstall::kGiveBackSection) ok = CheckGiveBackSection(SectionBody(data, s));
    if (data.sections[s].id == system_entry::kSection)
      ok = SystemChangesArePlausible(SectionBody(data, s)) && OwnedKeysAreRemovable(SectionBody(data, s));
  }
  return ok;
}

bool SectionInstallFolder(const RemovalContext& c, int section, char* out, size_t capacity) {
  const UninstallData& data = *c.data;
  int place = section >= 0 && section < data.section_count ? data.sections[section].place : -1;
  if (place < 0) return CopyText(out, capacity, c.install_folder);
  PlaceRecord p = ReadPlace(data, data.sections[place]);
  return CopyTextN(out, capacity, p.install_folder.data, p.install_folder.size);
}

uint32_t CountRecords(const UninstallData& data) {
  uint32_t n = 0;
  for (int s = 0; s < data.section_count; ++s) {
    uint32_t count = 0;
    ByteView body{data.file.data + data.sections[s].body, data.sections[s].size};
    uint16_t id = data.sections[s].id;
    bool records = id == uninstall::kFilesSection || id == uninstall::kShortcutSection ||
                   id == uninstall::kRegistryKeysSection || id == system_entry::kSection;
    if (records && body.U32(0, &count)) n += count;
  }
  return n;
}

// GetLongPathNameA is missing on Windows 95 and NT 4.
void LongForm(const char* path, char* out) {
  using GetLongPathNameFn = DWORD(WINAPI*)(LPCSTR, LPSTR, DWORD);
  char long_path[kPathCapacity];
  auto get_long = LookUpFunction<GetLongPathNameFn>(GetModuleHandleA("kernel32.dll"), "GetLongPathNameA");
  DWORD n = get_long ? get_long(path, long_path, sizeof long_path) : 0;
  CopyText(out, kPathCapacity, n > 0 && n < sizeof long_path ? long_path : path);
}

void LongFullForm(const char* path, char* out) {
  char full[kPathCapacity];
  DWORD n = GetFullPathNameA(path, sizeof full, full, nullptr);
  if (n == 0 || n >= sizeof full) CopyText(full, sizeof full, path);
  LongForm(full, out);
}

bool MadeFolder(const UninstallData& data, const char* folder) {
  if (!RecordsMadeFolders(data)) return true;
  size_t length = std::strlen(folder);
  // Then in the long, full forms: an upgrade into the same folder written
  // otherwise (8.3 names) inherits the records of the old version's form.
  char long_folder[kPathCapacity], named[kPathCapacity];
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) LongFullForm(folder, long_folder);
    for (int s = 0; s < data.section_count; ++s) {
      if (data.sections[s].id != uninstall::kMadeFoldersSection) continue;
      ByteView body = SectionBody(data, s);
      uint32_t count = 0;
      size_t pos = 4;
      uint16_t n = 0;
      // A record that does not fit ends its section: what it would name stays.
      for (uint32_t i = 0; body.U32(0, &count) && i < count && body.U16(pos, &n) && body.Has(pos + 2, n); ++i) {
        const char* name = reinterpret_cast<const char*>(body.data + pos + 2);
        if (pass == 0 && n == length && EqualsNoCaseN(folder, name, n)) return true;
        if (pass == 1 && CopyTextN(named, sizeof named, name, n)) {
          LongFullForm(named, named);
          if (EqualsNoCase(named, long_folder)) return true;
        }
        pos += 2 + size_t{n};
      }
    }
  }
  return false;
}

// Each installation's sections begin with its place section; one of an
// older build that the data of another installation extends records none.
bool RecordsMadeFolders(const UninstallData& data) {
  bool recorded = false, open = false;
  for (int s = 0; s < data.section_count; ++s) {
    uint16_t id = data.sections[s].id;
    if (id == uninstall::kPlaceSection && open) return false;
    if (id == uninstall::kPlaceSection) open = true;
    if (id == uninstall::kMadeFoldersSection) {
      recorded = true;
      open = false;
    }
  }
  return recorded && !open;
}

int LevelsAboveInstallFolder(const UninstallData& data) { return RecordsMadeFolders(data) ? kMaxKeyDepth : 0; }

void RemoveEmptyFolders(const char* folder, int levels, const UninstallData* made) {
  char path[kPathCapacity];
  if (!CopyText(path, sizeof path, folder)) return;
  for (int i = 0; i < levels; ++i) {
    if (IsDriveRoot(path) || IsReparsePoint(path) || (made && !MadeFolder(*made, path))) return;
    if (!RemoveDirectoryA(path)) {
      DWORD e = GetLastError();
      // Gone already (a folder item removed before): its parent may still go.
      if (e != ERROR_FILE_NOT_FOUND && e != ERROR_PATH_NOT_FOUND) return;
    }
    char* slash = LastSeparator(path);
    if (slash == nullptr || slash - path <= 2) return;  // never the drive
    *slash = '\0';
  }
}

bool CrossesReparsePoint(const char* base, const char* path) {
  size_t n = std::strlen(base);
  if (n == 0 || !EqualsNoCaseN(path, base, n)) return false;
  char probe[kPathCapacity];
  for (size_t i = n;; i = static_cast<size_t>(NextChar(path + i) - path)) {
    if (path[i] != '\\' && path[i] != '\0') continue;
    // A prefix that does not fit cannot be checked, so it is not trusted.
    if (!CopyTextN(probe, sizeof probe, path, i) || IsReparsePoint(probe)) return true;
    if (path[i] == '\0') return false;
  }
}

namespace {

// Where a file in use waits for the restart when it can be moved: beside
// itself, with ".$$D".
bool AsideName(const char* path, char* out) {
  return CopyText(out, kPathCapacity, path) && AppendText(out, kPathCapacity, ".$$D");
}

// Moves a file in use out of its name: into the temporary folder, so that
// its folders go at once, or else beside itself. False when it cannot be
// moved (a file held open without sharing, Windows 98).
bool MoveAside(const char* path, char* aside) {
  char temp[kPathCapacity];
  DWORD n = GetTempPathA(sizeof temp, temp);
  if (n > 0 && n < sizeof temp && GetTempFileNameA(temp, "tud", 0, aside) != 0) {
    if (MoveFileExA(path, aside, MOVEFILE_REPLACE_EXISTING)) return true;
    DeleteFileA(aside);
  }
  return AsideName(path, aside) && MoveFileA(path, aside);
}

// The file, or the one moved beside it, waits for the restart.
bool LeftForRestart(const char* path) {
  char aside[kPathCapacity];
  return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES ||
         (AsideName(path, aside) && GetFileAttributesA(aside) != INVALID_FILE_ATTRIBUTES);
}

}  // namespace

bool DeleteAtRestartAside(SetupState& state, const char* path) {
  // A running program's file can be renamed though not deleted: moved
  // aside, it leaves its name to an installation before the restart, whose
  // new file the deletion would otherwise take away.
  char aside[kPathCapacity];
  const char* doomed = MoveAside(path, aside) ? aside : path;
  if (ReplaceAtRestart(state, nullptr, doomed)) return true;
  if (doomed == aside) MoveFileA(aside, path);
  return false;
}

bool RemoveFileNowOrAtRestart(RemovalContext& c, const char* path) {
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES) {
    // Only a file that is not there is gone; one that cannot be looked at
    // (no access to its folder, a name the system refuses) may still be.
    DWORD e = GetLastError();
    return e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND;
  }
  if (a & FILE_ATTRIBUTE_DIRECTORY) return false;  // not the file that was installed
  if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path, a & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (DeleteFileA(path)) return true;
  DWORD e = GetLastError();
  if (e == ERROR_FILE_NOT_FOUND || e == ERROR_PATH_NOT_FOUND) return true;
  if (!DeleteAtRestartAside(*c.state, path)) return false;
  c.restart_pending = true;
  return true;
}

void RemoveProduct(RemovalContext& c) {
  const UninstallData& data = *c.data;
  uint32_t records = 0;
  bool ok = ForEachRecordBackwards(data, uninstall::kFilesSection, [&](int, const RecordIndex&, uint32_t) {
    ++records;
    return true;
  });
  MemSlot fates;
  if (!ok || !fates.Alloc(records + 1)) {  // out of memory: nothing is touched
    c.incomplete = true;
    return;
  }
  // First what stays and what goes, with the counts lowered and the
  // questions asked; then the components that go are unregistered while
  // every file is there; then the files go.
  uint32_t k = 0;
  ok = ForEachRecordBackwards(data, uninstall::kFilesSection, [&](int s, const RecordIndex& index, uint32_t i) {
    fates.data()[k++] = DecideFate(c, s, index.File(i));
    return true;
  });
  char path[kPathCapacity];
  k = 0;
  ok = ok && ForEachRecordBackwards(data, uninstall::kFilesSection, [&](int s, const RecordIndex& index, uint32_t i) {
    FileRecord r = index.File(i);
    if (fates.data()[k++] == kFateGoes && (r.options & uninstall::kRegistered) && SafeRecordPath(c, s, r, path))
      UnregisterComponent(path);
    return true;
  });
  k = 0;
  ok = ok && ForEachRecordBackwards(data, uninstall::kFilesSection, [&](int s, const RecordIndex& index, uint32_t i) {
    RemoveFileRecord(c, s, index.File(i), static_cast<Fate>(fates.data()[k++]));
    return true;
  });
  if (c.restart_pending && c.state->nt) {
    char last_folder[kPathCapacity] = {};
    k = 0;
    ok = ok && ForEachRecordBackwards(data, uninstall::kFilesSection, [&](int s, const RecordIndex& index, uint32_t i) {
      FileRecord r = index.File(i);
      // Deleted at the restart: gone it is not, nor passed over.
      if (fates.data()[k++] == kFateGoes && IsBelowInstallFolder(r) && SafeRecordPath(c, s, r, path) &&
          LeftForRestart(path))
        RemoveFoldersAtRestart(c, path, FoldersBelowInstallFolder(r) + 1, last_folder);
      return true;
    });
  }
  ok = ok && ForEachRecordBackwards(data, uninstall::kShortcutSection, [&](int, const RecordIndex& index, uint32_t i) {
    RemoveShortcutRecord(c, index.Shortcut(i));
    return true;
  });
  EachLinkGiveBack(c, &c.incomplete);
  for (int s = data.section_count - 1; s >= 0; --s)
    if (data.sections[s].id == system_entry::kSection && !UndoSystemChanges(SectionBody(data, s)))
      c.incomplete = true;
  ok = ok && ForEachRecordBackwards(data, uninstall::kRegistryKeysSection, [&](int, const RecordIndex& index,
                                                                               uint32_t i) {
    RemoveKeyRecord(c, index.Key(i));
    return true;
  });
  if (!ok) c.incomplete = true;  // out of memory for a record index
  GiveBack(c);
  // After an incomplete removal the entry stays, so that the user can run
  // the uninstaller again.
  if (!c.incomplete) RemoveUninstallEntry(c);
  if (c.fonts_changed) SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}

}  // namespace tarnix
