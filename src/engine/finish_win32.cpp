// The finishing step: the uninstall data, the uninstall entry, the install
// folder in the registry and an INI file, and the launches of run kind 1.
// Also the installation driver that runs a whole installation in one go.
#include <windows.h>

#include <cstring>

#include "common/install_log.h"
#include "common/path_names.h"
#include "common/path_variables.h"
#include "common/win32_handles.h"
#include "common/win32_host.h"
#include "engine/choice_record.h"
#include "engine/install_result.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "engine/shared_registry_keys.h"
#include "engine/system_changes_win32.h"
#include "engine/system_registry_win32.h"
#include "engine/target_path.h"
#include "engine/uninstall_data.h"
#include "package/data_reader.h"
#include "package/language_texts.h"
#include "package/package_loader.h"
#include "package/product_details.h"
#include "package/read_ahead.h"

namespace tarnix {

namespace {


// A font the version this run replaces installed is the product's own,
// although it existed before the run.
bool IsOldVersionsFont(const SetupState& state, const char* path) {
  const MemSlot& fonts = state.install.old_version_fonts;
  for (size_t at = 0; at < fonts.size() && fonts.data()[at] != 0;) {
    const char* font = fonts.text() + at;
    if (EqualsNoCase(font, path)) return true;
    at += std::strlen(font) + 1;
  }
  return false;
}

// The target path must be resolved for it.
bool IsRecorded(const SetupState& state, const FileItem& it) {
  if (it.flags() & item::kFolderItem) return true;
  uint16_t o = it.status();
  bool done = o == item::kOutcomeReplaced || o == item::kOutcomeNew || o == item::kOutcomeAtRestart ||
              o == item::kOutcomeNotNeeded;
  return done && (!(it.flags() & item::kFontExists) || IsOldVersionsFont(state, state.target_path));
}

uint8_t RecordOptions(const FileItem& it) {
  // A folder that was there before stays.
  if (it.flags() & item::kFolderItem) return it.status() == item::kOutcomeNotNeeded ? uninstall::kKept : 0;
  uint8_t options = 0;
  if (it.destination() != kDestInstallFolder && (it.flags() & item::kSharedFile))
    options |= uninstall::kSharedCount;
  if (it.destination() == kDestFonts) options |= uninstall::kFont;
  if (it.flags() & item::kRegister) options |= uninstall::kRegistered;
  if (it.flags() & item::kCompareExisting) options |= uninstall::kCompared;
  // An existing file left in place is not this installation's to delete.
  if (it.status() == item::kOutcomeNotNeeded) options |= uninstall::kKept;
  return options;
}

void SetText(SetupState& state, HKEY key, const char* root, const char* key_path, const char* name,
             const char* text, bool with_terminator) {
  DWORD size = static_cast<DWORD>(std::strlen(text) + (with_terminator ? 1 : 0));
  LONG r = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size);
  LogRegistryValue(state, root, key_path, name, text, r == ERROR_SUCCESS);
}

void SetNumber(SetupState& state, HKEY key, const char* root, const char* key_path, const char* name, DWORD value) {
  LONG r = RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  LogLine(state, "registry")
      .Text(root)
      .Text("\\")
      .Text(key_path)
      .Text("\\")
      .Text(name)
      .Text(" = ")
      .Number(static_cast<long>(value))
      .Text(r == ERROR_SUCCESS ? ": written" : ": failed");
}

// What the installation put on the disk, in KiB rounded up: the recorded
// files and the uninstaller.
DWORD InstalledKiB(SetupState& state) {
  uint64_t bytes = 0;
  FileItem it = FirstFileItem(state);
  for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it))
    if (ResolveTargetPath(state, it); !(it.flags() & item::kFolderItem) && IsRecorded(state, it))
      bytes += it.size();
  UniqueFile uninstaller(OpenExistingFile(state.uninstaller_path, OpenMode::kRead));
  if (uninstaller.valid()) {
    int64_t n = GetFileLength(uninstaller.get());
    if (n > 0) bytes += static_cast<uint64_t>(n);
  }
  return static_cast<DWORD>((bytes + 1023) / 1024);
}

// A path from the Package that must name a file below the install folder.
bool IsPlainRelativePath(const char* path) {
  if (path[0] == '\\' || std::strchr(path, ':') != nullptr || std::strchr(path, '"') != nullptr) return false;
  for (const char* p = path, *before = nullptr; *p; before = p, p = NextChar(p))
    if (p[0] == '.' && p[1] == '.' && (before == nullptr || *before == '\\')) return false;
  return true;
}

// The uninstall entry, with what Add/Remove Programs and inventory tools
// read. Command lines are quoted: an unquoted path with a space would let
// C:\Program.exe run instead.
void WriteUninstallEntry(SetupState& state, const char* product) {
  char key_path[kLongPathCapacity];
  CopyText(key_path, sizeof key_path, kUninstallKey);
  AppendText(key_path, sizeof key_path, product);
  // An installation for the current user lists itself in the user's own
  // Add/Remove Programs and writes nothing for all users.
  bool per_user = (LanguageSecondFlags(state) & language::kPerUserInstallation) != 0;
  const char* root_name = per_user ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
  UniqueKey key;
  if (RegCreateKeyA(per_user ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, key_path, key.put()) != ERROR_SUCCESS) {
    LogLine(state, "registry").Text(root_name).Text("\\").Text(key_path).Text(": cannot be created");
    return;
  }
  auto text = [&](const char* name, const char* value) {
    SetText(state, key.get(), root_name, key_path, name, value, false);
  };
  char line[kLongPathCapacity];
  text("DisplayName", product);
  CopyText(line, sizeof line, "\"");
  AppendText(line, sizeof line, state.uninstaller_path);
  AppendText(line, sizeof line, "\"");
  text("UninstallString", line);
  AppendText(line, sizeof line, " /Q");
  text("QuietUninstallString", line);

  ProductDetails details;
  if (!ReadProductDetails(state.package.product_details.view(), &details)) details = ProductDetails();
  char value[kLongPathCapacity];
  const struct {
    const char* name;
    const ProductText& field;
  } fields[] = {{"DisplayVersion", details.version},
                {"Publisher", details.publisher},
                {"URLInfoAbout", details.about_url},
                {"HelpLink", details.help_url}};
  for (const auto& f : fields)
    if (!f.field.empty() && CopyProductText(f.field, value, sizeof value)) text(f.name, value);

  CopyText(value, sizeof value, state.install_folder);
  RemoveTrailingBackslash(value);
  text("InstallLocation", value);
  char icon[kPathCapacity];
  bool own_icon = !details.icon.empty() && CopyProductText(details.icon, icon, sizeof icon) &&
                  IsPlainRelativePath(icon);
  CopyText(value, sizeof value, state.install_folder);
  AddTrailingBackslash(value, sizeof value);
  if (!own_icon || !AppendText(value, sizeof value, icon)) CopyText(value, sizeof value, state.uninstaller_path);
  text("DisplayIcon", value);

  SYSTEMTIME now;
  GetLocalTime(&now);
  char date[16] = {};
  AppendNumber(date, sizeof date, now.wYear, 4);
  AppendNumber(date, sizeof date, now.wMonth, 2);
  AppendNumber(date, sizeof date, now.wDay, 2);
  text("InstallDate", date);
  SetNumber(state, key.get(), root_name, key_path, "EstimatedSize", InstalledKiB(state));
  // There is no change or repair mode to offer from Add/Remove Programs.
  SetNumber(state, key.get(), root_name, key_path, "NoModify", 1);
  SetNumber(state, key.get(), root_name, key_path, "NoRepair", 1);
}

// How many levels of the key path do not exist yet: the ones that
// RegCreateKeyA is about to make.
uint32_t MissingKeyLevels(HKEY root, const char* key_path) {
  char path[kLongPathCapacity];
  if (!CopyText(path, sizeof path, key_path)) return 0;
  uint32_t missing = 0;
  for (;;) {
    UniqueKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, key.put()) == ERROR_SUCCESS) return missing;
    ++missing;
    char* slash = LastSeparator(path);
    if (slash == nullptr) return missing;
    *slash = '\0';
  }
}

uint32_t IniFlags(const char* ini, const char* section) {
  uint32_t flags = 0;
  if (GetFileAttributesA(ini) == INVALID_FILE_ATTRIBUTES) flags |= kIniFileMade | kIniSectionMade;
  char probe[4];
  if (!(flags & kIniSectionMade) && GetPrivateProfileSectionA(section, probe, sizeof probe, ini) == 0)
    flags |= kIniSectionMade;
  return flags;
}

void WriteFolderSettings(SetupState& state) {
  ByteView block = CurrentLanguageBlock(state);
  uint16_t flags = LanguageFirstFlags(state);
  const char* key_path = LanguageField(block, language::kRegistryKey);
  if ((flags & language::kWriteFolderToRegistry) && key_path) {
    UniqueKey key;
    unsigned root = block.U32Or0(language::kRootIndex);
    uint32_t missing = MissingKeyLevels(RegistryRoot(root), key_path);
    if (RegCreateKeyA(RegistryRoot(root), key_path, key.put()) == ERROR_SUCCESS) {
      const char* name = LanguageField(block, language::kRegistryValue);
      state.install.journal.Add(Change::kRegistryValue, key_path, name ? name : "", "",
                                (root > 3 ? 1 : root) | missing << 8);
      SetText(state, key.get(), RegistryRootName(root), key_path, name, state.install_folder, true);
    } else
      LogLine(state, "registry").Text(RegistryRootName(root)).Text("\\").Text(key_path).Text(
          ": cannot be created");
  }
  // The INI file is named with path variables ("#Windows#\\app.ini"), like
  // the folders; a name that does not fit is not written.
  const char* ini_name = LanguageField(block, language::kIniFile);
  char ini_path[kPathCapacity];
  const char* ini = nullptr;
  if (ini_name && ExpandPathVariables(state, ini_path, ini_name, sizeof ini_path) < static_cast<int>(sizeof ini_path))
    ini = ini_path;
  const char* section = LanguageField(block, language::kIniSection);
  const char* ini_key = LanguageField(block, language::kIniKey);
  if ((flags & language::kWriteFolderToIni) && ini && section && ini_key) {
    state.install.journal.Add(Change::kIniEntry, ini, section, ini_key, IniFlags(ini, section));
    bool written = WritePrivateProfileStringA(section, ini_key, state.install_folder, ini) != 0;
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini);
    LogLine(state, "ini")
        .Text(ini)
        .Text(" [")
        .Text(section)
        .Text("] ")
        .Text(ini_key)
        .Text(" = ")
        .Quoted(state.install_folder)
        .Text(written ? ": written" : ": failed");
  }
}

// Section 4670: what the removal gives back besides the files, from what
// the run recorded in its journal.
bool IsGivenBack(const ChangeRecord& r) {
  return r.kind == Change::kRegistryValue || r.kind == Change::kIniEntry ||
         (r.kind == Change::kFontAdded && r.number == 1 && r.b[0] != '\0' && !EqualsNoCase(r.c, NamePart(r.a)));
}

void WriteGiveBackSection(SetupState& state, FileHandle f) {
  const ChangeJournal& journal = state.install.journal;
  const MemSlot& inherited = state.install.inherited_give_back;
  uint32_t wanted = state.install.inherited_give_back_count;
  for (uint32_t i = 0; i < journal.count(); ++i) wanted += IsGivenBack(journal.At(i)) ? 1 : 0;
  if (wanted == 0) return;
  int64_t start = GetFilePos(f);
  if (start < 0 || WriteSectionHead(f, uninstall::kGiveBackSection, 0, 0) != 0) return;
  uint8_t raw[4] = {};
  WriteExact(f, raw, 4);
  uint32_t count = 0;
  if (!inherited.empty() && WriteExact(f, inherited.data(), state.install.inherited_give_back_used) == 0)
    count = state.install.inherited_give_back_count;
  for (uint32_t i = 0; i < journal.count(); ++i) {
    ChangeRecord r = journal.At(i);
    uint8_t kind = 0;
    if (r.kind == Change::kRegistryValue) {
      kind = uninstall::kGiveBackValue;
      WriteExact(f, &kind, 1);
      PutU32(raw, 0x80000000u + (r.number & 0xFF));
      WriteExact(f, raw, 4);
      WriteCountedString(f, r.a);
      WriteCountedString(f, r.b);
      uint8_t levels = static_cast<uint8_t>(r.number >> 8);
      WriteExact(f, &levels, 1);
    } else if (r.kind == Change::kIniEntry) {
      kind = uninstall::kGiveBackIni;
      WriteExact(f, &kind, 1);
      WriteCountedString(f, r.a);
      WriteCountedString(f, r.b);
      WriteCountedString(f, r.c);
      uint8_t flags = static_cast<uint8_t>(((r.number & kIniSectionMade) ? uninstall::kIniSectionMadeFlag : 0) |
                                           ((r.number & kIniFileMade) ? uninstall::kIniFileMadeFlag : 0));
      WriteExact(f, &flags, 1);
    } else if (r.kind == Change::kFontAdded && IsGivenBack(r)) {
      // The entry named another file before: that one gets it back.
      kind = uninstall::kGiveBackFont;
      WriteExact(f, &kind, 1);
      WriteCountedString(f, r.b);
      WriteCountedString(f, r.c);
    } else {
      continue;
    }
    ++count;
  }
  int64_t end = GetFilePos(f);
  SeekFromStart(f, start);
  WriteSectionHead(f, uninstall::kGiveBackSection, 0, static_cast<uint32_t>(end - start - uninstall::kSectionHeadSize));
  PutU32(raw, count);
  WriteExact(f, raw, 4);
  SeekFromStart(f, end);
}

// Section 4665: the folders the run made, after those of the version it
// replaces. Written with none, too: the uninstaller then knows that every
// other folder was there before.
void WriteMadeFoldersSection(SetupState& state, FileHandle f) {
  const InstallState& in = state.install;
  const ChangeJournal& journal = in.journal;
  if (in.made_folders_unknown) return;
  int64_t start = GetFilePos(f);
  uint8_t raw[4];
  PutU32(raw, in.inherited_made_folder_count);
  if (start < 0 || WriteSectionHead(f, uninstall::kMadeFoldersSection, 0, 0) != 0 || WriteExact(f, raw, 4) != 0)
    return;
  if (!in.inherited_made_folders.empty())
    WriteExact(f, in.inherited_made_folders.data(), in.inherited_made_folders_used);
  uint32_t count = in.inherited_made_folder_count;
  for (uint32_t i = 0; i < journal.count(); ++i) {
    ChangeRecord r = journal.At(i);
    if (r.kind != Change::kFolderMade) continue;
    WriteCountedString(f, r.a);
    ++count;
  }
  int64_t end = GetFilePos(f);
  SeekFromStart(f, start);
  WriteSectionHead(f, uninstall::kMadeFoldersSection, 0,
                   static_cast<uint32_t>(end - start - uninstall::kSectionHeadSize));
  PutU32(raw, count);
  WriteExact(f, raw, 4);
  SeekFromStart(f, end);
}

// Section 4690: what was chosen, for the next setup of the product.
void WriteChoicesSection(const SetupState& state, FileHandle f) {
  MemSlot record;
  if (state.choices == nullptr || !BuildChoiceRecord(*state.choices, &record)) return;
  if (WriteSectionHead(f, uninstall::kChoicesSection, 0, static_cast<uint32_t>(record.size())) == 0)
    WriteExact(f, record.data(), record.size());
}

// Shortcuts come from the actions layer; without its table none are made.
void MakeShortcuts(SetupState& state, const InstallFollowUps* follow_ups, FileHandle uninstall_file) {
  if (follow_ups && follow_ups->create_shortcuts) follow_ups->create_shortcuts(state, uninstall_file);
}

// What the installation makes besides its files, recorded in uninstall_file.
// A stopped installation (no table of follow-ups) makes none of it.
void MakeFollowUps(SetupState& state, const InstallFollowUps* follow_ups, FileHandle uninstall_file) {
  if (follow_ups == nullptr) return;
  if (!state.package.preview_mode) {
    RemoveTrailingBackslash(state.install_folder);
    WriteFolderSettings(state);
    AddTrailingBackslash(state.install_folder, sizeof state.install_folder);
  }
  MakeShortcuts(state, follow_ups, uninstall_file);
  ApplySystemEntries(state, uninstall_file);
}

// Cuts the data at at and ends it with tail there: bytes written over, so
// that it fits on a full disk.
void EndDataAt(FileHandle f, int64_t at, const uint8_t* tail) {
  SeekFromStart(f, at);
  WriteExact(f, tail, uninstall::kSectionHeadSize);
  SetEndOfFile(reinterpret_cast<HANDLE>(f));
}

// Appends the place and files sections, then makes the follow-ups with their
// sections, and ends the data with the give-back and choices sections, the
// RegistryList and the end marker. Returns kNotWritten when the files section
// cannot be written: the data is as before and nothing else was made, so the
// run fails and is rolled back. A later failure (a disk that fills up with the
// shortcuts' records) comes after the follow-ups were made: kCutShort, the
// installation stays and fails, its data cut after the files section, so
// that the uninstaller still removes the files; the follow-ups, which the
// data no longer records, are taken back at once.
enum DataOutcome { kWritten, kNotWritten, kCutShort };
DataOutcome WriteUninstallData(SetupState& state, const InstallFollowUps* follow_ups) {
  UniqueFile file(OpenExistingFile(state.uninstaller_path, OpenMode::kReadWrite));
  FileHandle f = file.get();
  int64_t start = file.valid() ? SeekFromEnd(f, 0) : -1;
  AddTrailingBackslash(state.install_folder, sizeof state.install_folder);
  DataOutcome outcome = kWritten;
  uint8_t tail[uninstall::kSectionHeadSize];
  if (start < static_cast<int64_t>(uninstall::kSectionHeadSize) || SeekFromEnd(f, -8) < 0 ||
      ReadExact(f, tail, sizeof tail) != 0) {
    file.reset();
    MakeFollowUps(state, follow_ups, kNoFile);
  } else {
    // The place section goes over the end marker that closes the file; the
    // files section follows, its head written again once the count is known.
    SeekFromStart(f, start - uninstall::kSectionHeadSize);
    int failed = WritePlaceSection(f, state.install_folder, state.uninstaller_path);
    int64_t files_head = GetFilePos(f);
    failed |= WriteSectionHead(f, uninstall::kFilesSection, 0, 0);
    uint8_t raw[4] = {};
    failed |= WriteExact(f, raw, 4);
    uint32_t count = 0;
    FileItem it = FirstFileItem(state);
    for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it)) {
      ResolveTargetPath(state, it);
      if (state.target_path[0] == '\0' || !IsRecorded(state, it)) continue;
      failed |= WriteUninstallRecord(state, f, RecordOptions(it));
      ++count;
    }
    int64_t end = GetFilePos(f);
    SeekFromStart(f, files_head);
    failed |= WriteSectionHead(f, uninstall::kFilesSection, 0,
                               static_cast<uint32_t>(end - files_head - uninstall::kSectionHeadSize));
    PutU32(raw, count);
    failed |= WriteExact(f, raw, 4);
    if (failed) {
      LogLine(state, "uninstall data").Text(state.uninstaller_path).Text(": cannot be written");
      EndDataAt(f, start - uninstall::kSectionHeadSize, tail);
      return kNotWritten;
    }
    LogLine(state, "uninstall data").Text(state.uninstaller_path).Text(": ").Number(count).Text(" files recorded");
    SeekFromStart(f, end);
    uint32_t follow_ups_from = state.install.journal.count();
    MakeFollowUps(state, follow_ups, f);
    WriteGiveBackSection(state, f);
    WriteMadeFoldersSection(state, f);
    WriteChoicesSection(state, f);
    const MemSlot& list = state.package.languages[state.current_language].registry_list;
    if (!list.empty() && list.size() > 0) failed = WriteExact(f, list.data(), list.size());
    PutU16(tail, uninstall::kEndMarker);
    PutU16(tail + 2, uninstall::kCompleteFlag);
    PutU32(tail + 4, 0);
    if (failed | WriteExact(f, tail, sizeof tail)) {
      LogLine(state, "uninstall data").Text(state.uninstaller_path).Text(": cut after the files");
      EndDataAt(f, end, tail);
      outcome = kCutShort;
      if (follow_ups) UndoJournal(state, *follow_ups, nullptr, follow_ups_from);
      NotifyAssociationChange();
      BroadcastEnvironmentChange();
    }
  }
  // After the file is closed: the entry gives its size.
  file.reset();
  const char* product = LanguageField(CurrentLanguageBlock(state), language::kProductName);
  if ((LanguageFirstFlags(state) & language::kRegisterUninstallEntry) && product && *product)
    WriteUninstallEntry(state, product);
  return outcome;
}

}  // namespace

int WriteUninstallRecord(SetupState& state, FileHandle file, uint8_t options) {
  const char* name = nullptr;
  SplitRecordPath(state.target_path, state.install_folder, state.scratch_path,
                  sizeof state.scratch_path, &name);
  int r = WriteCountedString(file, state.scratch_path);
  r |= WriteCountedString(file, name);
  state.scratch_path[0] = '\0';
  return r | WriteExact(file, &options, 1);
}

namespace {
// The old files that the new ones replaced are not needed any more.
void DiscardBackups(SetupState& state) {
  const ChangeJournal& journal = state.install.journal;
  for (uint32_t i = 0; i < journal.count(); ++i) {
    ChangeRecord r = journal.At(i);
    if (r.kind != Change::kFileReplaced) continue;
    SetFileAttributesA(r.b, FILE_ATTRIBUTE_NORMAL);
    if (!DeleteFileA(r.b) && GetLastError() != ERROR_FILE_NOT_FOUND) ReplaceAtRestart(state, nullptr, r.b);
  }
}
}  // namespace

void FinishInstallation(SetupState& state, const InstallFollowUps& follow_ups) {
  // Temporary files the workers wrote for items the extraction did not
  // reach go first.
  EndReadAhead(state);
  CloseFile(state.stream.data_file);
  state.stream.data_file = kNoFile;
  DataOutcome data = kWritten;
  if (state.install_result == kResultOk) {
    if (state.uninstaller_path[0] == '\0')
      MakeFollowUps(state, &follow_ups, kNoFile);
    else
      data = WriteUninstallData(state, &follow_ups);
    if (data != kWritten) {
      state.install_result = kResultWriteFailed;
      CopyText(state.message_argument, sizeof state.message_argument, state.uninstaller_path);
    }
    if (data == kCutShort) {
      state.install.rollback = RollbackOutcome::kIncomplete;
      state.install.uninstaller_left = true;
    }
    if (data == kWritten && follow_ups.start_installation_programs) follow_ups.start_installation_programs(state);
    // A run cut short keeps its new files: their old ones are not needed,
    // and nothing is taken back.
    if (data != kNotWritten) DiscardBackups(state);
    if (data == kCutShort) state.install.journal.Clear();
  }
  if (state.install_result != kResultOk && data != kCutShort)
    RollBackInstallation(state, follow_ups);
  // The jump to the finish page belongs to the wizard's page loop.
  state.installation_running = false;
  if (state.install_result == kResultOk && state.install.after_success)
    state.install.after_success(state, state.install.after_success_context);
}

void RollBackInstallation(SetupState& state, const InstallFollowUps& follow_ups) {
  // Before the folders are removed: the workers' temporary files lie in them.
  EndReadAhead(state);
  if (UndoJournal(state, follow_ups, state.uninstaller_path)) return;
  // What stays can still be removed: its uninstall data says what it is.
  if (state.uninstaller_path[0] != '\0' && GetFileAttributesA(state.uninstaller_path) != INVALID_FILE_ATTRIBUTES) {
    // The journal that named the folders the run made is gone: the data
    // records none, so that the uninstaller removes those left empty.
    state.install.made_folders_unknown = true;
    state.install.uninstaller_left = WriteUninstallData(state, nullptr) != kNotWritten;
  }
}

void RunInstallation(SetupState& state, const InstallFollowUps& follow_ups) {
  if (!CheckBeforeCopying(state)) return;
  // Messages are handled between the items; the host drains the queue at
  // most every few milliseconds, as it does during the decoding.
  while (ExtractNextItem(state, follow_ups)) {
    if (state.host) state.host->PumpMessages();
    if (!state.installation_running) return;  // stopped between two items
  }
  FinishInstallation(state, follow_ups);
}

}  // namespace tarnix
