// Start-menu, Startup and desktop shortcuts through the shell's link object,
// each recorded in the shortcut section of the uninstall data.
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstring>

#include "actions/actions.h"
#include "actions/shortcut_folder.h"
#include "common/install_log.h"
#include "common/path_names.h"
#include "common/path_variables.h"
#include "common/win32_handles.h"
#include "engine/choice_rules.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "engine/target_path.h"
#include "engine/uninstall_data.h"
#include "package/package_format.h"
#include "package/package_loader.h"

namespace tarnix {

namespace {

struct NamedFolder {
  const char* name;
  int csidl;
};
constexpr NamedFolder kNamedFolders[] = {
    {"#Start Menu#", csidl::kStartMenu},
    {"#Startup#", csidl::kStartup},
    {"#Desktop#", csidl::kDesktopDirectory},
};

// The shell link object and its interfaces. Defined here rather than taken
// from the uuid library, which would bring every GUID it knows.
constexpr GUID kShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID kShellLinkA = {0x000214EE, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID kPersistFile = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

bool FileExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Frees the name GetCurFile returned, through the COM task allocator.
void FreeTaskMemory(void* p) {
  IMalloc* malloc = nullptr;
  if (SUCCEEDED(CoGetMalloc(1, &malloc)) && malloc) {
    malloc->Free(p);
    malloc->Release();
  }
}

HRESULT CreateShellLink(const char* target, char* link_path, const char* arguments,
                        const char* icon_file, int icon_index) {
  IShellLinkA* link = nullptr;
  HRESULT hr = CoCreateInstance(kShellLinkClass, nullptr, CLSCTX_INPROC_SERVER, kShellLinkA,
                                reinterpret_cast<void**>(&link));
  if (FAILED(hr)) return hr;
  link->SetPath(target);
  if (const char* slash = LastSeparator(target)) {
    char folder[kLongPathCapacity];
    CopyTextN(folder, sizeof folder, target, static_cast<size_t>(slash - target));
    link->SetWorkingDirectory(folder);
  }
  if (*arguments) link->SetArguments(arguments);
  if (icon_index != 0 || *icon_file) link->SetIconLocation(*icon_file ? icon_file : target, icon_index);
  IPersistFile* file = nullptr;
  hr = link->QueryInterface(kPersistFile, reinterpret_cast<void**>(&file));
  if (FAILED(hr)) {
    link->Release();
    return hr;
  }
  WCHAR wide[kPathCapacity];
  MultiByteToWideChar(CP_ACP, 0, link_path, -1, wide, kPathCapacity);
  wide[kPathCapacity - 1] = 0;
  hr = file->Save(wide, TRUE);
  if (FAILED(hr)) {
    file->Release();
    link->Release();
    return hr;
  }
  bool probe = true;
  LPOLESTR saved = nullptr;
  if (SUCCEEDED(file->GetCurFile(&saved)) && saved) {
    char name[kPathCapacity] = {};
    WideCharToMultiByte(CP_ACP, 0, saved, -1, name, sizeof name - 1, nullptr, nullptr);
    FreeTaskMemory(saved);
    const char* want = std::strrchr(link_path, '.');
    const char* got = std::strrchr(name, '.');
    if (want && got && std::strlen(got) <= std::strlen(want)) std::memcpy(const_cast<char*>(want), got, std::strlen(got) + 1);
    probe = name[0] == '\0';
  }
  file->Release();
  link->Release();
  if (probe && !FileExists(link_path)) {
    size_t n = std::strlen(link_path);
    if (n >= 4 && EqualsNoCase(link_path + n - 4, ".lnk")) {
      std::memcpy(link_path + n - 4, ".pif", 4);
      if (!FileExists(link_path)) std::memcpy(link_path + n - 4, ".lnk", 4);
    }
  }
  return hr;
}

// Writes the count and the head of the section that starts at head and ends
// where the file's position is, and goes on at the end.
void EndSection(FileHandle file, int64_t head, uint16_t id, uint32_t count) {
  int64_t length = GetFilePos(file) - head - uninstall::kSectionHeadSize;
  SeekFromStart(file, head);
  WriteSectionHead(file, id, 0, static_cast<uint32_t>(length));
  uint8_t raw[4];
  PutU32(raw, count);
  WriteExact(file, raw, 4);
  SeekFromEnd(file, 0);
}

// Section 4672: the shortcuts this run moved aside, from their backups, after
// the ones the version it replaces had moved aside.
void WriteLinkGiveBack(SetupState& state, FileHandle file, uint32_t first) {
  const InstallState& in = state.install;
  uint32_t count = in.inherited_link_give_back_count;
  // The shortcut pass journals the links and folders it makes as well: the
  // section is written only when a link went aside.
  uint32_t i = first;
  while (count == 0 && i < in.journal.count() && in.journal.At(i).kind != Change::kFileReplaced) ++i;
  if (count == 0 && i == in.journal.count()) return;
  int64_t head = GetFilePos(file);
  uint8_t raw[4] = {};
  WriteSectionHead(file, uninstall::kShortcutGiveBackSection, 0, 0);
  WriteExact(file, raw, 4);
  if (count) WriteExact(file, in.inherited_link_give_back.data(), in.inherited_link_give_back_used);
  for (i = first; i < in.journal.count(); ++i) {
    ChangeRecord r = in.journal.At(i);
    UniqueFile old(OpenExistingFile(r.b, OpenMode::kRead));
    int64_t n = GetFileLength(old.get());  // -1 when it cannot be opened
    MemSlot bytes;
    if (r.kind != Change::kFileReplaced || n < 0 || !bytes.AllocForWriting(static_cast<size_t>(n) + 1) ||
        ReadExact(old.get(), bytes.data(), static_cast<size_t>(n)))
      continue;
    WriteCountedString(file, r.a);
    PutU32(raw, static_cast<uint32_t>(n));
    WriteExact(file, raw, 4);
    WriteExact(file, bytes.data(), static_cast<size_t>(n));
    ++count;
  }
  EndSection(file, head, uninstall::kShortcutGiveBackSection, count);
}

// Makes the shortcut and names it in link_path (empty before the folder is
// known); false when it could not be made.
bool MakeShortcut(SetupState& state, const char* target, const char* folder_entry, const char* link_name,
                  const char* arguments, const char* icon_file, int icon_index, FileHandle file,
                  char* link_path) {
  int csidl_number = csidl::kPrograms;
  int depth = 0;
  bool named = false;
  for (const NamedFolder& f : kNamedFolders)
    if (EqualsNoCase(folder_entry, f.name)) {
      csidl_number = f.csidl;
      named = true;
    }
  if (!named)
    for (const char* p = folder_entry; *p; p = NextChar(p)) depth += *p == '\\';
  char folder[kPathCapacity] = {};
  // Without the shell's folder there is no place for the shortcut.
  if (!GetShortcutFolderPath(state, folder, csidl_number)) return false;
  if (!named && *folder_entry) {
    AddTrailingBackslash(folder, sizeof folder);
    if (!AppendText(folder, sizeof folder, folder_entry)) return false;
  }
  RemoveTrailingBackslash(folder);
  // The levels made for the shortcut below the deepest one that exists (top)
  // go again when it fails: no record would name them.
  char top[kPathCapacity];
  int made = 0;
  if (!SetCurrentDirectoryA(folder)) {
    CopyText(top, sizeof top, folder);
    for (char* slash; GetFileAttributesA(top) == INVALID_FILE_ATTRIBUTES && (slash = LastSeparator(top));
         *slash = '\0')
      ++made;
    AddTrailingBackslash(folder, sizeof folder);
    CreateFolderPath(folder, &state.install.journal);
    RemoveTrailingBackslash(folder);
  }
  auto fail = [&] {
    if (made) SetCurrentDirectoryA(top);
    for (int i = 0; i < made; ++i) {
      RemoveDirectoryA(folder);
      if (char* slash = LastSeparator(folder)) *slash = '\0';
    }
    return false;
  };
  if (!SetCurrentDirectoryA(folder)) return fail();
  CopyText(link_path, kPathCapacity, folder);
  AddTrailingBackslash(link_path, kPathCapacity);
  if (!AppendText(link_path, kPathCapacity, link_name)) return fail();
  // "Probe 2.0" is saved as "Probe 2.0.lnk": the uninstaller removes links
  // only, and recognises them by the extension.
  size_t n = std::strlen(link_path);
  bool has_extension = n > 4 && (EqualsNoCase(link_path + n - 4, ".lnk") || EqualsNoCase(link_path + n - 4, ".pif"));
  if (!has_extension && !AppendText(link_path, kPathCapacity, ".lnk")) return fail();
  // A shortcut there before that no installation of the product made is
  // another product's or the user's: it goes aside as a replaced file does,
  // and the uninstall data keeps it for the removal to write back. One that
  // cannot go aside (in use) stays, and this one is not made.
  ChangeJournal& journal = state.install.journal;
  bool aside = FileExists(link_path) && !OwnLink(state, link_path, false);
  if (aside && !MoveTargetToBackup(state, link_path, false)) return fail();
  if (FAILED(CreateShellLink(target, link_path, arguments, icon_file, icon_index))) {
    if (aside) MoveFileA(journal.At(journal.count() - 1).b, link_path);
    return fail();
  }
  OwnLink(state, link_path, true);
  // In the journal too: a run whose uninstall data is cut before this
  // shortcut's record takes it back (and the one set aside comes back).
  journal.Add(Change::kFileNew, link_path);
  if (file != kNoFile) {
    uint8_t d = static_cast<uint8_t>(depth);
    WriteExact(file, &d, 1);
    char* slash = LastSeparator(link_path);
    *slash = '\0';
    WriteCountedString(file, link_path);
    WriteCountedString(file, slash + 1);
    *slash = '\\';
  }
  return true;
}

bool CreateShortcut(SetupState& state, const char* target, const char* folder_entry, const char* link_name,
                    const char* arguments, const char* icon_file, int icon_index, FileHandle file) {
  char link_path[kPathCapacity] = {};
  bool made;
  // An all-users folder the setup cannot write (a machine setup without
  // administrator rights, as on XP unelevated): this shortcut and the
  // following ones go to the user's folders, as on Windows 9x. The records
  // name where they went.
  bool& own = state.install.own_shortcut_folders;
  while (!(made = MakeShortcut(state, target, folder_entry, link_name, arguments, icon_file, icon_index, file,
                               link_path)) &&
         !own && (LanguageSecondFlags(state) & language::kAllUsersShortcuts))
    own = true;
  LogLine line(state, "shortcut");
  if (link_path[0])
    line.Text(link_path);
  else
    line.Text(*folder_entry ? folder_entry : "#Programs#").Text("\\").Text(link_name);
  line.Text(" -> ").Text(target).Text(made ? ": created" : ": failed");
  return made;
}

void ComposeItemPath(SetupState& state, char* out, const char* relative, uint32_t flags) {
  out[0] = '\0';
  if (*relative == '\0') return;
  if (flags & item::kOnSourceMedium) {
    const char* slash = LastSeparator(state.setup_path);
    CopyTextN(out, kPathCapacity, state.setup_path,
              slash ? static_cast<size_t>(slash - state.setup_path) : 0);
  } else {
    CopyText(out, kPathCapacity, state.install_folder);
  }
  AddTrailingBackslash(out, kPathCapacity);
  AppendText(out, kPathCapacity, relative);
}

// A folder entry "#Group#" (or "#Group#\sub") stands for the Start-menu
// folder the user chose. False when the user chose to have none.
bool GroupFolder(SetupState& state, const char* folder, char* out, size_t capacity) {
  constexpr char kGroup[] = "#Group#";
  constexpr size_t kLength = sizeof kGroup - 1;
  const ChoiceState* c = state.choices;
  if (c == nullptr || !EqualsNoCaseN(folder, kGroup, kLength) ||
      (folder[kLength] != '\0' && folder[kLength] != '\\'))
    return CopyText(out, capacity, folder);
  if (c->no_group) {
    LogLine(state, "shortcut").Text(folder).Text(": none (no Start-menu folder chosen)");
    return false;
  }
  // Without a Start-menu folder (a Package that has none names "#Group#"
  // all the same) the folders below it go straight below Programs: never an
  // empty folder name, which the uninstaller would refuse.
  const char* below = folder + kLength;
  if (c->group[0] == '\0' && *below == '\\') ++below;
  return CopyText(out, capacity, c->group) && AppendText(out, capacity, below);
}

}  // namespace

bool OwnLink(SetupState& state, const char* link, bool add) {
  constexpr size_t kOwnLinksCapacity = 16384;
  InstallState& in = state.install;
  size_t at = 0;
  for (; at < in.own_links_used; at += std::strlen(in.own_links.text() + at) + 1)
    if (EqualsNoCase(in.own_links.text() + at, link)) return true;
  size_t n = std::strlen(link) + 1;
  if (!add || (in.own_links.empty() && !in.own_links.Alloc(kOwnLinksCapacity)) || at + n > kOwnLinksCapacity)
    return false;
  std::memcpy(in.own_links.data() + at, link, n);
  in.own_links_used = at + n;
  return true;
}

void CreateShortcuts(SetupState& state, FileHandle file) {
  const uint32_t first_change = state.install.journal.count();
  int64_t head_at = -1;
  uint32_t count = 0;
  FileItem it = FirstFileItem(state);
  for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it)) {
    if (!(it.flags() & state.platform_bit) || !ItemChosen(state, i)) continue;
    const char* menu_name = BindingChosen(state, i, binding::kMenuTask) ? FileItemString(it, item::kMenuLinkName) : "";
    const char* desk_name =
        BindingChosen(state, i, binding::kDesktopTask) ? FileItemString(it, item::kDesktopLinkName) : "";
    if (!*menu_name && !*desk_name) continue;
    ResolveTargetPath(state, it);
    char target[kLongPathCapacity];
    CopyText(target, sizeof target, state.target_path);
    if (file != kNoFile && head_at < 0) {
      head_at = GetFilePos(file);
      WriteSectionHead(file, uninstall::kShortcutSection, 0, 0);
      uint8_t zero[4] = {};
      WriteExact(file, zero, 4);
    }
    if (*menu_name) {
      char icon[kPathCapacity];
      ComposeItemPath(state, icon, FileItemString(it, item::kMenuIcon), it.flags());
      MemSlot args;
      const char* raw = FileItemString(it, item::kMenuArguments);
      if (*raw) ExpandIntoSlot(state, raw, &args);
      const char* arguments = args.empty() ? "" : args.text();
      char folder_list[kLongPathCapacity];
      CopyText(folder_list, sizeof folder_list, FileItemString(it, item::kMenuFolders));
      char* part = folder_list;
      for (;;) {
        char* semicolon = std::strchr(part, ';');
        if (semicolon) *semicolon = '\0';
        char folder[kLongPathCapacity];
        if (GroupFolder(state, part, folder, sizeof folder) &&
            CreateShortcut(state, target, folder, menu_name, arguments, icon, it.icon_index(), file) &&
            file != kNoFile)
          ++count;
        if (!semicolon || semicolon[1] == '\0') break;
        part = semicolon + 1;
      }
    }
    if (*desk_name) {
      char icon[kPathCapacity];
      ComposeItemPath(state, icon, FileItemString(it, item::kDesktopIcon), it.flags());
      MemSlot args;
      const char* raw = FileItemString(it, item::kDesktopArguments);
      if (*raw) ExpandIntoSlot(state, raw, &args);
      if (CreateShortcut(state, target, "#Desktop#", desk_name, args.empty() ? "" : args.text(), icon, 0,
                         file) &&
          file != kNoFile)
        ++count;
    }
  }
  if (head_at >= 0) EndSection(file, head_at, uninstall::kShortcutSection, count);
  if (file != kNoFile) WriteLinkGiveBack(state, file, first_change);
}

}  // namespace tarnix
