#include "run/upgrade_win32.h"

#include <windows.h>

#include <cstring>

#include "common/format_text.h"
#include "common/install_log.h"
#include "common/text.h"
#include "common/win32_handles.h"
#include "engine/install_result.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "engine/uninstall_data.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "package/product_details.h"
#include "uninstall/removal_paths.h"
#include "uninstall/removal_win32.h"
#include "uninstall/uninstall_reader.h"

namespace tarnix {

namespace {

constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kSharedDlls[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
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

// The path of every files record of data, in a context for its folders.
template <typename Visit>
void ForEachFile(const RemovalContext& c, const UninstallData& data, Visit visit) {
  for (int s = 0; s < data.section_count; ++s) {
    if (data.sections[s].id != uninstall::kFilesSection) continue;
    char folder[kPathCapacity];
    if (!SectionInstallFolder(c, s, folder, sizeof folder)) continue;
    RecordIndex index;
    if (!index.Build(data, data.sections[s])) continue;
    for (uint32_t i = 0; i < index.count(); ++i) {
      FileRecord r = index.File(i);
      char path[kPathCapacity];
      if (ComposeRecordPath(r, folder, path, sizeof path)) visit(r, path);
    }
  }
}

template <typename Visit>
void ForEachShortcut(const RemovalContext& c, const UninstallData& data, Visit visit) {
  for (int s = 0; s < data.section_count; ++s) {
    if (data.sections[s].id != uninstall::kShortcutSection) continue;
    RecordIndex index;
    if (!index.Build(data, data.sections[s])) continue;
    for (uint32_t i = 0; i < index.count(); ++i) {
      char link[kPathCapacity];
      int levels = 0;
      if (PlanShortcut(index.Shortcut(i), c.roots, c.root_count, link, sizeof link, &levels) ==
          ShortcutPlace::kInside)
        visit(link, levels);
    }
  }
}

bool InstallFolderOf(const char* uninstaller, const UninstallData& data, char* out, size_t capacity) {
  return InstallFolderFromOwnPath(uninstaller, data.own_path, out, capacity);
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

void ContextFor(SetupState& state, const InstalledProduct& installed, const UninstallData& data, RemovalContext* c) {
  c->data = &data;
  c->state = &state;
  c->quiet = true;
  CopyText(c->own_path, sizeof c->own_path, installed.uninstaller);
  CopyText(c->install_folder, sizeof c->install_folder, installed.folder);
  FindShortcutRoots(*c);
}

}  // namespace

void FindInstalledProduct(SetupState& state, InstalledProduct* out) {
  out->found = false;
  const char* product = LanguageField(CurrentLanguageBlock(state), language::kProductName);
  if (!product || !*product || std::strchr(product, '\\')) return;
  char key_path[kLongPathCapacity];
  CopyText(key_path, sizeof key_path, kUninstallKey);
  if (!AppendText(key_path, sizeof key_path, product)) return;
  UniqueKey key;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key_path, 0, KEY_READ, key.put()) != ERROR_SUCCESS) return;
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
  UninstallData data;
  if (out->uninstaller[0] && ReadWhole(out->uninstaller, &out->data) &&
      ReadUninstallData(out->data.view(), &data) != ReadStatus::kOk)
    out->data.Free();
  if (!QueryText(key.get(), "InstallLocation", out->folder, sizeof out->folder) && !out->data.empty())
    InstallFolderOf(out->uninstaller, data, out->folder, sizeof out->folder);
  if (out->folder[0] == '\0') return;
  AddTrailingBackslash(out->folder, sizeof out->folder);
  out->found = true;
  LogLine(state, "upgrade")
      .Text("installed: ")
      .Text(out->folder)
      .Text(out->version[0] ? ", version " : "")
      .Text(out->version)
      .Text(out->data.empty() ? ", no uninstall data" : "");
}

void TakeOverInstalledProduct(SetupState& state, const InstalledProduct& installed) {
  if (!installed.found) return;
  for (int i = 0; i < state.package.language_count; ++i) {
    MemSlot& folder = state.package.languages[i].folder;
    if (!folder.empty()) CopyText(folder.text(), kPathCapacity, installed.folder);
  }
  CopyText(state.install_folder, sizeof state.install_folder, installed.folder);
  if (installed.data.empty()) return;
  UninstallData data;
  if (ReadUninstallData(installed.data.view(), &data) != ReadStatus::kOk) return;
  // Its fonts exist now, but are the product's all the same.
  RemovalContext c;
  ContextFor(state, installed, data, &c);
  size_t font_bytes = 1;
  ForEachFile(c, data, [&](const FileRecord& r, const char* path) {
    if (r.options & uninstall::kFont) font_bytes += std::strlen(path) + 1;
  });
  if (font_bytes > 1 && state.install.old_version_fonts.Alloc(font_bytes)) {
    size_t at = 0;
    ForEachFile(c, data, [&](const FileRecord& r, const char* path) {
      if (!(r.options & uninstall::kFont)) return;
      std::memcpy(state.install.old_version_fonts.data() + at, path, std::strlen(path) + 1);
      at += std::strlen(path) + 1;
    });
  }
  // The old version's give-back records (what its key path, INI section and
  // font entries were before it) stay the product's.
  size_t bytes = 0;
  uint32_t count = 0;
  for (int s = 0; s < data.section_count; ++s)
    if (data.sections[s].id == uninstall::kGiveBackSection && data.sections[s].size >= 4) {
      bytes += data.sections[s].size - 4;
      count += GetU32(data.file.data + data.sections[s].body);
    }
  MemSlot& inherited = state.install.inherited_give_back;
  if (count == 0 || !inherited.Alloc(bytes)) return;
  size_t at = 0;
  for (int s = 0; s < data.section_count; ++s)
    if (data.sections[s].id == uninstall::kGiveBackSection && data.sections[s].size >= 4) {
      std::memcpy(inherited.data() + at, data.file.data + data.sections[s].body + 4, data.sections[s].size - 4);
      at += data.sections[s].size - 4;
    }
  state.install.inherited_give_back_count = count;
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
  if (!installed.found || installed.data.empty() || state.install_result != kResultOk ||
      state.uninstaller_path[0] == '\0')
    return;
  UninstallData old_data, new_data;
  MemSlot new_bytes;
  if (ReadUninstallData(installed.data.view(), &old_data) != ReadStatus::kOk ||
      !ReadWhole(state.uninstaller_path, &new_bytes) ||
      ReadUninstallData(new_bytes.view(), &new_data) != ReadStatus::kOk)
    return;
  RemovalContext old_c, new_c;
  ContextFor(state, installed, old_data, &old_c);
  ContextFor(state, installed, new_data, &new_c);
  CopyText(new_c.own_path, sizeof new_c.own_path, state.uninstaller_path);
  auto in_new = [&](const char* path) {
    bool named = false;
    ForEachFile(new_c, new_data, [&](const FileRecord&, const char* p) { named = named || EqualsNoCase(p, path); });
    return named;
  };
  uint32_t removed = 0;
  ForEachFile(old_c, old_data, [&](const FileRecord& r, const char* path) {
    // Folders go below, once their files are gone; a file the old version
    // found and kept was never its own.
    if (r.name.size == 0 || (r.options & (uninstall::kKept | uninstall::kHandled))) return;
    if (in_new(path)) {
      // Both versions raised its count; one product counts once.
      if (r.options & uninstall::kSharedCount) LowerSharedCount(path);
      return;
    }
    if ((r.options & uninstall::kSharedCount) && !LowerSharedCount(path)) return;
    if (r.options & uninstall::kRegistered) UnregisterComponent(path);
    if (r.options & uninstall::kFont) RemoveFontResourceA(path);
    if (EqualsNoCase(path, state.uninstaller_path)) return;
    RemoveFileNowOrAtRestart(old_c, path);
    LogLine(state, "upgrade").Text(path).Text(": removed (not in this version)");
    ++removed;
    char folder[kPathCapacity];
    CopyText(folder, sizeof folder, path);
    if (char* slash = LastBackslash(folder)) *slash = '\0';
    if (IsBelowInstallFolder(r)) RemoveEmptyFolders(folder, FoldersBelowInstallFolder(r));
  });
  ForEachFile(old_c, old_data, [&](const FileRecord& r, const char* path) {
    if (r.name.size == 0 && !in_new(path) && IsBelowInstallFolder(r))
      RemoveEmptyFolders(path, FoldersBelowInstallFolder(r));
  });
  ForEachShortcut(old_c, old_data, [&](const char* link, int levels) {
    bool named = false;
    ForEachShortcut(new_c, new_data, [&](const char* p, int) { named = named || EqualsNoCase(p, link); });
    if (named) return;
    RemoveFileNowOrAtRestart(old_c, link);
    LogLine(state, "upgrade").Text(link).Text(": shortcut removed (not in this version)");
    char folder[kPathCapacity];
    CopyText(folder, sizeof folder, link);
    if (char* slash = LastBackslash(folder)) *slash = '\0';
    RemoveEmptyFolders(folder, levels);
  });
  if (old_c.fonts_changed || removed) BroadcastFontChange();
}

}  // namespace tarnix
