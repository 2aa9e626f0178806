// The finishing step: the uninstall data, the uninstall entry, the install
// folder in the registry and an INI file, and the launches of run kind 1.
// Also the installation driver that runs a whole installation in one go.
#include <windows.h>

#include <cstring>

#include "common/install_log.h"
#include "common/win32_handles.h"
#include "common/win32_host.h"
#include "engine/install_result.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "engine/target_path.h"
#include "engine/uninstall_data.h"
#include "package/data_reader.h"
#include "package/language_texts.h"
#include "package/package_loader.h"

namespace tarnix {

namespace {

constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool IsRecorded(const FileItem& it) {
  if (it.flags() & item::kFolderItem) return true;
  uint16_t o = it.status();
  bool done = o == item::kOutcomeReplaced || o == item::kOutcomeNew || o == item::kOutcomeAtRestart ||
              o == item::kOutcomeNotNeeded;
  return done && !(it.flags() & item::kFontExists);
}

uint8_t RecordOptions(const FileItem& it) {
  if (it.flags() & item::kFolderItem) return 0;
  uint8_t options = 0;
  if (it.destination() != kDestInstallFolder && (it.flags() & item::kSharedFile))
    options |= uninstall::kSharedCount;
  if (it.destination() == kDestFonts) options |= uninstall::kFont;
  if (it.flags() & item::kRegister) options |= uninstall::kRegistered;
  if (it.flags() & item::kCompareExisting) options |= uninstall::kCompared;
  return options;
}

void SetText(SetupState& state, HKEY key, const char* root, const char* key_path, const char* name,
             const char* text, bool with_terminator) {
  DWORD size = static_cast<DWORD>(std::strlen(text) + (with_terminator ? 1 : 0));
  LONG r = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size);
  LogRegistryValue(state, root, key_path, name, text, r == ERROR_SUCCESS);
}

void WriteUninstallEntry(SetupState& state, const char* product) {
  char key_path[kLongPathCapacity];
  CopyText(key_path, sizeof key_path, kUninstallKey);
  AppendText(key_path, sizeof key_path, product);
  UniqueKey key;
  if (RegCreateKeyA(HKEY_LOCAL_MACHINE, key_path, key.put()) != ERROR_SUCCESS) {
    LogLine(state, "registry").Text("HKEY_LOCAL_MACHINE\\").Text(key_path).Text(": cannot be created");
    return;
  }
  SetText(state, key.get(), "HKEY_LOCAL_MACHINE", key_path, "DisplayName", product, false);
  SetText(state, key.get(), "HKEY_LOCAL_MACHINE", key_path, "UninstallString", state.uninstaller_path,
          false);
}

void WriteFolderSettings(SetupState& state) {
  ByteView block = CurrentLanguageBlock(state);
  uint16_t flags = LanguageFirstFlags(state);
  const char* key_path = LanguageField(block, language::kRegistryKey);
  if ((flags & language::kWriteFolderToRegistry) && key_path) {
    UniqueKey key;
    unsigned root = block.U32Or0(language::kRootIndex);
    if (RegCreateKeyA(RegistryRoot(root), key_path, key.put()) == ERROR_SUCCESS)
      SetText(state, key.get(), RegistryRootName(root), key_path,
              LanguageField(block, language::kRegistryValue), state.install_folder, true);
    else
      LogLine(state, "registry").Text(RegistryRootName(root)).Text("\\").Text(key_path).Text(
          ": cannot be created");
  }
  const char* ini = LanguageField(block, language::kIniFile);
  const char* section = LanguageField(block, language::kIniSection);
  const char* ini_key = LanguageField(block, language::kIniKey);
  if ((flags & language::kWriteFolderToIni) && ini && section && ini_key) {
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

// Shortcuts come from the actions layer; without its table none are made.
void MakeShortcuts(SetupState& state, const InstallFollowUps* follow_ups, FileHandle uninstall_file) {
  if (follow_ups && follow_ups->create_shortcuts) follow_ups->create_shortcuts(state, uninstall_file);
}

// Appends the files section, the shortcuts, the RegistryList and the end
// marker to the uninstall data file. A stopped installation made no
// shortcuts and records none (no table of follow-ups).
void WriteUninstallData(SetupState& state, const InstallFollowUps* follow_ups) {
  UniqueFile file(OpenExistingFile(state.uninstaller_path, OpenMode::kReadWrite));
  FileHandle f = file.get();
  int64_t start = file.valid() ? SeekFromEnd(f, 0) : -1;
  AddTrailingBackslash(state.install_folder, sizeof state.install_folder);
  if (start >= static_cast<int64_t>(uninstall::kSectionHeadSize)) {
    // The files section head goes over the end marker that closes the file.
    uint8_t zero[4] = {};
    WriteExact(f, zero, 4);
    uint32_t count = 0;
    FileItem it = FirstFileItem(state);
    for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it)) {
      ResolveTargetPath(state, it);
      if (state.target_path[0] == '\0' || !IsRecorded(it)) continue;
      WriteUninstallRecord(state, f, RecordOptions(it));
      ++count;
    }
    LogLine(state, "uninstall data").Text(state.uninstaller_path).Text(": ").Number(count).Text(" files recorded");
    int64_t length = GetFilePos(f) - start;
    SeekFromStart(f, start - uninstall::kSectionHeadSize);
    WriteSectionHead(f, uninstall::kFilesSection, 0, static_cast<uint32_t>(length));
    uint8_t raw[4];
    PutU32(raw, count);
    WriteExact(f, raw, 4);
    SeekFromCurrent(f, length - 4);
    MakeShortcuts(state, follow_ups, f);
  } else {
    file.reset();
    MakeShortcuts(state, follow_ups, kNoFile);
  }
  const char* product = LanguageField(CurrentLanguageBlock(state), language::kProductName);
  if ((LanguageFirstFlags(state) & language::kRegisterUninstallEntry) && product && *product)
    WriteUninstallEntry(state, product);
  if (file.valid()) {
    const MemSlot& list = state.package.languages[state.current_language].registry_list;
    if (!list.empty() && list.size() > 0) WriteExact(f, list.data(), list.size());
    WriteSectionHead(f, uninstall::kEndMarker, uninstall::kCompleteFlag, 0);
  }
}

}  // namespace

int WriteUninstallRecord(SetupState& state, FileHandle file, uint8_t options) {
  const char* name = nullptr;
  SplitRecordPath(state.target_path, state.install_folder, state.scratch_path,
                  sizeof state.scratch_path, &name);
  WriteCountedString(file, state.scratch_path);
  WriteCountedString(file, name);
  state.scratch_path[0] = '\0';
  return WriteExact(file, &options, 1);
}

void FinishInstallation(SetupState& state, const InstallFollowUps& follow_ups) {
  CloseFile(state.stream.data_file);
  state.stream.data_file = kNoFile;
  if (state.install_result == kResultOk) {
    if (state.uninstaller_path[0] == '\0')
      MakeShortcuts(state, &follow_ups, kNoFile);
    else
      WriteUninstallData(state, &follow_ups);
    if (!state.package.preview_mode) {
      RemoveTrailingBackslash(state.install_folder);
      WriteFolderSettings(state);
      AddTrailingBackslash(state.install_folder, sizeof state.install_folder);
    }
    if (follow_ups.start_installation_programs) follow_ups.start_installation_programs(state);
  }
  // The jump to the finish page belongs to the wizard's page loop.
  state.installation_running = false;
}

void RecordStoppedInstallation(SetupState& state) {
  if (state.uninstaller_path[0] != '\0') WriteUninstallData(state, nullptr);
}

void RunInstallation(SetupState& state, const InstallFollowUps& follow_ups) {
  if (!CheckBeforeCopying(state)) return;
  // Messages are handled between the items; the host drains the queue at
  // most every few milliseconds, as it does during the decoding.
  while (ExtractNextItem(state, follow_ups))
    if (state.host) state.host->PumpMessages();
  FinishInstallation(state, follow_ups);
}

}  // namespace tarnix
