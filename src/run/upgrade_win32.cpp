#include "run/upgrade_win32.h"

#include <windows.h>

#include <cstring>

#include "actions/actions.h"
#include "common/format_text.h"
#include "common/install_log.h"
#include "common/path_names.h"
#include "common/system_entries.h"
#include "common/text.h"
#include "common/win32_handles.h"
#include "engine/choice_record.h"
#include "engine/choice_summary.h"
#include "engine/install_result.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "engine/shared_registry_keys.h"
#include "engine/uninstall_data.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "package/product_details.h"
#include "uninstall/removal_paths.h"
#include "uninstall/removal_win32.h"
#include "uninstall/uninstall_reader.h"

namespace tarnix {

namespace {

constexpr int64_t kMaxUninstallData = 64 << 20;

bool QueryText(HKEY key, const char* name, char* out, size_t capacity) {
  DWORD type = 0, size = static_cast<DWORD>(capacity - 1);
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(out), &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    out[0] = '\0';
    return false;
  }
  out[size < capacity ? size : capacity - 1] = '\0';
  return out[0] != '\0';
}

bool ReadWhole(const char* path, MemSlot* out) {
  UniqueFile f(OpenExistingFile(path, OpenMode::kRead));
  if (!f.valid()) return false;
  int64_t n = GetFileLength(f.get());
  if (n <= 0 || n > kMaxUninstallData || !out->Alloc(static_cast<size_t>(n))) return false;
  if (ReadExact(f.get(), out->data(), static_cast<size_t>(n)) == 0) return true;
  out->Free();
  return false;
}

bool EndsWithLink(const char* path);

// The long form of a folder, with its trailing backslash.
void LongFolder(const char* folder, char* out) {
  LongFullForm(folder, out);
  AddTrailingBackslash(out, kPathCapacity);
}

// Deletes the file, or at the next restart when it is in use (a restart the
// run then needs), out of its name where it can be moved: an installation of
// the product before the restart keeps its new file. False when it stays for
// good.
bool DeleteNowOrAtRestart(SetupState& state, const char* path) {
  DWORD a = GetFileAttributesA(path);
  if (a == INVALID_FILE_ATTRIBUTES || (a & FILE_ATTRIBUTE_DIRECTORY)) return true;
  if (a & FILE_ATTRIBUTE_READONLY) SetFileAttributesA(path, a & ~DWORD{FILE_ATTRIBUTE_READONLY});
  if (DeleteFileA(path)) return true;
  if (!DeleteAtRestartAside(state, path)) return false;
  state.restart_pending = true;
  return true;
}

// Files and shortcuts that stay for good stay the product's: one files
// section and one shortcut section of their own, in front of the new data's
// end marker, name them.
struct KeptFiles {
  int64_t head = -1;  // of the section, once it is written
  uint32_t count = 0;
};

// A files record of path, or the shortcut record link as the old data holds
// it: u8 depth, the counted folder, the counted name.
int WriteKeptRecord(SetupState& state, FileHandle f, const ShortcutRecord* link) {
  if (link == nullptr) return WriteUninstallRecord(state, f, 0);
  const char* start = link->folder.data - 3;
  return WriteExact(f, start, static_cast<size_t>(link->name.data + link->name.size - start));
}

// When even the data cannot name it, it stays for good, and nothing will
// remove it: the uninstall data could not be written (exit code 19).
void KeepInNewData(SetupState& state, KeptFiles& kept, const char* path, const ShortcutRecord* link = nullptr) {
  UniqueFile file(OpenExistingFile(state.uninstaller_path, OpenMode::kReadWrite));
  FileHandle f = file.get();
  int64_t end = file.valid() ? SeekFromEnd(f, 0) - uninstall::kSectionHeadSize : -1;  // the end marker
  LogLine line(state, "upgrade");
  line.Text(path);
  bool ok = end > 0 && CopyText(state.target_path, kPathCapacity, path) && SeekFromStart(f, end) == end;
  if (ok && kept.head < 0) {
    kept.head = end;
    uint8_t room[uninstall::kSectionHeadSize + 4] = {};
    ok = WriteExact(f, room, sizeof room) == 0;
  }
  int64_t records_end = ok && WriteKeptRecord(state, f, link) == 0 ? GetFilePos(f) : -1;
  uint8_t count[4];
  PutU32(count, kept.count + 1);
  ok = records_end > 0 && WriteSectionHead(f, uninstall::kEndMarker, uninstall::kCompleteFlag, 0) == 0 &&
       SeekFromStart(f, kept.head) == kept.head &&
       WriteSectionHead(f, link ? uninstall::kShortcutSection : uninstall::kFilesSection, 0,
                        static_cast<uint32_t>(records_end - kept.head - uninstall::kSectionHeadSize)) == 0 &&
       WriteExact(f, count, 4) == 0;
  if (ok) ++kept.count;
  line.Text(ok ? ": cannot be removed, kept in the uninstall data"
               : ": cannot be removed, and the uninstall data cannot name it");
  if (ok) return;
  state.install_result = kResultWriteFailed;
  CopyText(state.message_argument, sizeof state.message_argument, state.uninstaller_path);
}

// Removes folder and its parents while they are empty, levels at most; with
// made, only those the installed version made.
void RemoveEmptyLevels(char* folder, int levels, const UninstallData* made = nullptr) {
  for (int i = 0; i < levels && (!made || MadeFolder(*made, folder)) && RemoveDirectoryA(folder); ++i) {
    char* slash = LastSeparator(folder);
    if (slash == nullptr || slash - folder <= 2) return;
    *slash = '\0';
  }
}

// The path of every files record of data, "."-records below folder. One
// function for every caller (a template per lambda would cost the stub).
using FileVisit = void (*)(void* context, const FileRecord& record, const char* path);
void EachFile(const char* folder, const UninstallData& data, FileVisit visit, void* context) {
  for (int s = 0; s < data.section_count; ++s) {
    if (data.sections[s].id != uninstall::kFilesSection) continue;
    RecordIndex index;
    if (!index.Build(data, data.sections[s])) continue;
    for (uint32_t i = 0; i < index.count(); ++i) {
      FileRecord r = index.File(i);
      char path[kPathCapacity];
      if (ComposeRecordPath(r, folder, path, sizeof path)) visit(context, r, path);
    }
  }
}

template <typename Visit>
void ForEachFile(const char* folder, const UninstallData& data, Visit visit) {
  EachFile(folder, data, [](void* c, const FileRecord& r, const char* p) { (*static_cast<Visit*>(c))(r, p); }, &visit);
}

// The link of every shortcut record: its folder and a plain .lnk name.
using LinkVisit = void (*)(void* context, const char* link, const ShortcutRecord& record);
void EachShortcut(const UninstallData& data, LinkVisit visit, void* context) {
  for (int s = 0; s < data.section_count; ++s) {
    if (data.sections[s].id != uninstall::kShortcutSection) continue;
    RecordIndex index;
    if (!index.Build(data, data.sections[s])) continue;
    for (uint32_t i = 0; i < index.count(); ++i) {
      ShortcutRecord r = index.Shortcut(i);
      char link[kPathCapacity];
      if (!IsPlainName(r.name.data, r.name.size) || !CopyTextN(link, sizeof link, r.folder.data, r.folder.size) ||
          !AppendText(link, sizeof link, "\\"))
        continue;
      size_t n = std::strlen(link);
      if (!CopyTextN(link + n, sizeof link - n, r.name.data, r.name.size) || !EndsWithLink(link)) continue;
      visit(context, link, r);
    }
  }
}

template <typename Visit>
void ForEachShortcut(const UninstallData& data, Visit visit) {
  EachShortcut(
      data, [](void* c, const char* link, const ShortcutRecord& r) { (*static_cast<Visit*>(c))(link, r); }, &visit);
}

bool EndsWithLink(const char* path) {
  size_t n = std::strlen(path);
  return n > 4 && EqualsNoCase(path + n - 4, ".lnk");
}


// Lowers the file's SharedDLLs count by one; true when it reached 0 (the
// value is gone) and nobody else counts the file.
bool LowerSharedCount(const char* path) {
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, key.put()) !=
      ERROR_SUCCESS)
    return false;
  DWORD count = 0, type = 0, size = sizeof count;
  if (RegQueryValueExA(key.get(), path, nullptr, &type, reinterpret_cast<BYTE*>(&count), &size) != ERROR_SUCCESS ||
      size > sizeof count)
    return false;
  if (count > 1) {
    count -= 1;
    RegSetValueExA(key.get(), path, 0, type, reinterpret_cast<const BYTE*>(&count), size);
    return false;
  }
  RegDeleteValueA(key.get(), path);
  return true;
}


// The choices of the installed version, from the last record of them, are
// where this run's choices start; switches applied later still win.
void TakeOverChoices(SetupState& state, const UninstallData& data) {
  if (state.choices == nullptr) return;
  for (int s = data.section_count - 1; s >= 0; --s) {
    const SectionRef& section = data.sections[s];
    if (section.id != uninstall::kChoicesSection) continue;
    ChoiceRecord record;
    if (!ReadChoiceRecord(ByteView{data.file.data + section.body, section.size}, &record)) {
      LogLine(state, "upgrade").Text("the remembered choices cannot be read: the defaults apply");
    } else if (ApplyChoiceRecord(*state.choices, record)) {
      LogChoices(state, "upgrade", "remembered ");
    }
    return;
  }
}

}  // namespace

void FindInstalledProduct(SetupState& state, InstalledProduct* out) {
  out->found = false;
  const char* product = LanguageField(CurrentLanguageBlock(state), language::kProductName);
  if (!product || !*product || FirstSeparator(product)) return;
  char key_path[kLongPathCapacity];
  CopyText(key_path, sizeof key_path, kUninstallKey);
  if (!AppendText(key_path, sizeof key_path, product)) return;
  // An installation for the current user is listed under HKCU, where its
  // setup writes the entry; an all-users one of the same name is another.
  HKEY root = (LanguageSecondFlags(state) & language::kPerUserInstallation) ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
  UniqueKey key;
  if (RegOpenKeyExA(root, key_path, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
  char command[kPathCapacity];
  QueryText(key.get(), "DisplayVersion", out->version, sizeof out->version);
  if (QueryText(key.get(), "UninstallString", command, sizeof command)) {
    const char* path = command;
    if (command[0] == '"') {
      ++path;
      if (char* end = std::strchr(command + 1, '"')) *end = '\0';
    }
    CopyText(out->uninstaller, sizeof out->uninstaller, path);
  }
  // The data is checked by each reader of it; an entry written before
  // InstallLocation existed names no folder, and the remembered folder (the
  // default folder) applies.
  if (out->uninstaller[0]) ReadWhole(out->uninstaller, &out->data);
  if (!QueryText(key.get(), "InstallLocation", out->folder, sizeof out->folder)) return;
  AddTrailingBackslash(out->folder, sizeof out->folder);
  out->found = true;
  LogLine(state, "upgrade").Text("installed in ").Text(out->folder).Text(", version ").Text(out->version);
}

namespace {

// Copies the records of every section id of data into inherited, which
// takes capacity bytes, without the sections' counts, and sums those. The
// slot is larger than the records: they are written by the count. False
// when the slot cannot be had.
bool InheritSections(const UninstallData& data, uint16_t id, size_t capacity, MemSlot& inherited, size_t* used,
                     uint32_t* record_count) {
  if (!inherited.Alloc(capacity)) return false;
  size_t at = 0;
  uint32_t count = 0;
  for (int s = 0; s < data.section_count; ++s) {
    const SectionRef& section = data.sections[s];
    if (section.id != id || section.size < 4) continue;
    count += GetU32(data.file.data + section.body);
    std::memcpy(inherited.data() + at, data.file.data + section.body + 4, section.size - 4);
    at += section.size - 4;
  }
  if (count == 0) inherited.Free();
  *used = at;
  *record_count = count;
  return true;
}

// The old version's registry and environment records stay the product's: a
// replaced uninstall data file would otherwise forget the keys, variables and
// earlier values that version found.
void InheritSystemChanges(SetupState& state, const UninstallData& data, size_t capacity) {
  InheritSections(data, system_entry::kSection, capacity, state.install.inherited_system_changes,
                  &state.install.inherited_system_changes_used, &state.install.inherited_system_change_count);
}

}  // namespace

void TakeOverInstalledProduct(SetupState& state, const InstalledProduct& installed) {
  if (!installed.found) return;
  // Not after the wizard: the finish page must know of the restart that a
  // dropped file in use needs, and a failed run removes nothing.
  state.install.after_success = [](SetupState& s, const void* product) {
    RemoveWhatTheNewVersionDropped(s, *static_cast<const InstalledProduct*>(product));
  };
  state.install.after_success_context = &installed;
  state.install.installed_folder = installed.folder;
  // A Package that reads a remembered folder has found it already (the
  // product's own choice wins); the entry's folder serves the others.
  ByteView block = CurrentLanguageBlock(state);
  if (!LanguageField(block, language::kRegistryKey) && !LanguageField(block, language::kIniFile)) {
    for (int i = 0; i < state.package.language_count; ++i) {
      MemSlot& folder = state.package.languages[i].folder;
      if (!folder.empty()) CopyText(folder.text(), kPathCapacity, installed.folder);
    }
    CopyText(state.install_folder, sizeof state.install_folder, installed.folder);
  }
  // Until its data says which folders the installed version made.
  state.install.made_folders_unknown = true;
  if (installed.data.empty()) return;
  UninstallData data;
  if (ReadUninstallData(installed.data.view(), &data) != ReadStatus::kOk) return;
  state.install.made_folders_unknown = !RecordsMadeFolders(data);
  TakeOverChoices(state, data);
  // Its fonts exist now, but are the product's all the same. Their full
  // paths take no more room than their records: one left out would not be
  // recorded again, and would go as a font the new version dropped.
  MemSlot& fonts = state.install.old_version_fonts;
  if (fonts.Alloc(installed.data.size())) {
    size_t at = 0;
    ForEachFile(installed.folder, data, [&](const FileRecord& r, const char* path) {
      size_t n = std::strlen(path) + 1;
      if (!(r.options & uninstall::kFont) || at + n >= fonts.size()) return;
      std::memcpy(fonts.data() + at, path, n);
      at += n;
    });
  }
  // Its shortcuts are the product's: this run replaces them as its own.
  ForEachShortcut(data, [&](const char* link, const ShortcutRecord&) { OwnLink(state, link, true); });
  // The old version's give-back records (what its key path, INI section and
  // font entries were before it) stay the product's. Complete data that is
  // extended keeps them itself: copied again, they would double with every
  // installation.
  if (LanguageFirstFlags(state) & language::kUninstallerOverExisting) return;
  if (!InheritSections(data, uninstall::kGiveBackSection, installed.data.size(), state.install.inherited_give_back,
                       &state.install.inherited_give_back_used, &state.install.inherited_give_back_count))
    return;
  InheritSystemChanges(state, data, installed.data.size());
  InheritSections(data, uninstall::kMadeFoldersSection, installed.data.size(), state.install.inherited_made_folders,
                  &state.install.inherited_made_folders_used, &state.install.inherited_made_folder_count);
  InheritSections(data, uninstall::kShortcutGiveBackSection, installed.data.size(),
                  state.install.inherited_link_give_back, &state.install.inherited_link_give_back_used,
                  &state.install.inherited_link_give_back_count);
}

bool RefusesDowngrade(SetupState& state, const InstalledProduct& installed) {
  ProductDetails details;
  char ours[kPathCapacity];
  if (!installed.found || installed.version[0] == '\0' ||
      !ReadProductDetails(state.package.product_details.view(), &details) ||
      !(details.options & product::kRefuseDowngrade) || !CopyProductText(details.version, ours, sizeof ours) ||
      CompareVersions(installed.version, ours) <= 0)
    return false;
  LogLine(state, "upgrade").Text("refused: version ").Text(installed.version).Text(" is installed, this is ").Text(ours);
  char text[1024];
  FormatText(text, sizeof text, GetText(state, group::kMessages, message::kNewerVersionInstalled), installed.version, 0);
  if (!state.switches.quiet && text[0]) ShowMessage(state, text, kMbNotice);
  return true;
}

void RemoveWhatTheNewVersionDropped(SetupState& state, const InstalledProduct& installed) {
  if (!installed.found || state.install_result != kResultOk || state.uninstaller_path[0] == '\0') return;
  UninstallData old_data, new_data;
  MemSlot new_bytes;
  if (ReadUninstallData(installed.data.view(), &old_data) != ReadStatus::kOk) {
    LogLine(state, "upgrade")
        .Text(installed.uninstaller)
        .Text(": the installed version's uninstall data cannot be read, none of its files are removed");
    return;
  }
  // Data that several installations extended (another product's among them,
  // perhaps) names files this run cannot tell from theirs. Moved into another
  // folder, the run leaves the old one to that data's uninstaller, which
  // still removes all of it.
  if (old_data.place_count > 1 && !SamePlace(installed.folder, state.install_folder)) {
    LogLine(state, "upgrade").Text(installed.folder).Text(": shared with other installations, left to its uninstaller");
    return;
  }
  if (!ReadWhole(state.uninstaller_path, &new_bytes) ||
      ReadUninstallData(new_bytes.view(), &new_data) != ReadStatus::kOk)
    return;
  // The two versions' paths are compared in their long, full forms: a file
  // of both that each names otherwise is not one the new version dropped.
  // The old version's are used as its data writes them (its made folders).
  char new_folder[kPathCapacity], new_uninstaller[kPathCapacity], key[kPathCapacity];
  LongFolder(state.install_folder, new_folder);
  LongFullForm(state.uninstaller_path, new_uninstaller);
  // Where the new data's record of path that says "kept" has its options.
  size_t kept_at = 0;
  auto in_new = [&](const char* path) {
    bool named = false;
    LongFullForm(path, key);
    kept_at = 0;
    ForEachFile(new_folder, new_data, [&](const FileRecord& r, const char* p) {
      if (!EqualsNoCase(p, key)) return;
      named = true;
      if (r.options & uninstall::kKept) kept_at = static_cast<size_t>(r.name.data + r.name.size - new_bytes.text());
    });
    return named;
  };
  bool fonts_changed = false;
  KeptFiles kept;
  ForEachFile(installed.folder, old_data, [&](const FileRecord& r, const char* path) {
    // A file the old version found and kept was never its own.
    if (r.options & (uninstall::kKept | uninstall::kHandled)) return;
    // Behind a link the names are another folder's: as for the uninstaller,
    // nothing there is touched; the new data names the file instead.
    if (IsBelowInstallFolder(r) && CrossesReparsePoint(installed.folder, path)) {
      if (r.name.size > 0 && !in_new(path)) KeepInNewData(state, kept, path);
      return;
    }
    if (r.name.size == 0) {  // a folder item: it goes when it is empty
      char folder[kPathCapacity];
      CopyText(folder, sizeof folder, path);
      if (!in_new(path) && IsBelowInstallFolder(r)) RemoveEmptyLevels(folder, FoldersBelowInstallFolder(r), &old_data);
      return;
    }
    if (in_new(path)) {
      // Both versions raised its count; one product counts once.
      if (r.options & uninstall::kSharedCount) LowerSharedCount(path);
      // This run found the old version's own file and left it (an
      // only-if-missing file, a newer version's newer file): it stays the
      // product's, for the uninstaller to remove.
      if (kept_at != 0) {
        uint8_t options = new_bytes.data()[kept_at] & ~uninstall::kKept;
        UniqueFile f(OpenExistingFile(state.uninstaller_path, OpenMode::kReadWrite));
        if (f.valid() && SeekFromStart(f.get(), static_cast<int64_t>(kept_at)) == static_cast<int64_t>(kept_at))
          WriteExact(f.get(), &options, 1);
      }
      return;
    }
    if ((r.options & uninstall::kSharedCount) && !LowerSharedCount(path)) return;
    if (r.options & uninstall::kRegistered) UnregisterComponent(path);
    if (r.options & uninstall::kFont) fonts_changed = RemoveFontResourceA(path) || fonts_changed;
    if (EqualsNoCase(key, new_uninstaller)) return;
    if (!DeleteNowOrAtRestart(state, path)) return KeepInNewData(state, kept, path);
    LogLine(state, "upgrade").Text(path).Text(": removed (not in this version)");
    char folder[kPathCapacity];
    CopyText(folder, sizeof folder, path);
    if (char* slash = LastSeparator(folder)) *slash = '\0';
    if (IsBelowInstallFolder(r)) RemoveEmptyLevels(folder, FoldersBelowInstallFolder(r), &old_data);
  });
  // Installed into another folder (/T): the old uninstaller, which no files
  // record names, goes too, and with it the folders the old version made.
  // One that cannot go stays, as it did.
  char* folder = state.target_path;
  size_t n = std::strlen(installed.folder);
  LongFullForm(installed.uninstaller, key);
  if (CopyText(folder, kPathCapacity, installed.uninstaller) && !EqualsNoCase(key, new_uninstaller) &&
      EqualsNoCaseN(folder, installed.folder, n) && DeleteNowOrAtRestart(state, folder)) {
    int levels = LevelsAboveInstallFolder(old_data);
    for (const char* p = folder + n - 1; *p; p = NextChar(p)) levels += *p == '\\';
    *LastSeparator(folder) = '\0';
    RemoveEmptyLevels(folder, levels, &old_data);
  }
  // A shortcut goes, with the folders made for it when empty, only where the
  // uninstaller would remove it: in a Start menu or on a desktop, folders
  // below Programs only, never a root itself.
  RemovalContext roots;
  FindShortcutRoots(roots);
  KeptFiles kept_links;
  ForEachShortcut(old_data, [&](const char* link, const ShortcutRecord& r) {
    bool named = false;
    ForEachShortcut(new_data, [&](const char* p, const ShortcutRecord&) { named = named || EqualsNoCase(p, link); });
    if (named) return;
    char folder[kPathCapacity];
    int levels = 0;
    if (PlanShortcut(r, roots.roots, roots.root_count, folder, sizeof folder, &levels) != ShortcutPlace::kInside) {
      LogLine(state, "upgrade").Text(link).Text(": shortcut outside the Start menu and the desktop, left alone");
      return;
    }
    if (!DeleteNowOrAtRestart(state, folder)) return KeepInNewData(state, kept_links, folder, &r);
    LogLine(state, "upgrade").Text(folder).Text(": shortcut removed (not in this version)");
    if (char* slash = LastSeparator(folder)) *slash = '\0';
    RemoveEmptyLevels(folder, levels);
  });
  if (fonts_changed) BroadcastFontChange();
}

}  // namespace tarnix
