// Checks before copying: the install folder, the disk space, existing files
// of a newer version or another language, and opening the file data.
#include <windows.h>

#include <cstring>

#include "common/file_version_win32.h"
#include "common/format_text.h"
#include "common/mem_slot.h"
#include "common/path_names.h"
#include "common/system_library.h"
#include "common/win32_handles.h"
#include "engine/choice_rules.h"
#include "engine/choice_summary.h"
#include "engine/disk_space.h"
#include "engine/install_result.h"
#include "engine/installation.h"
#include "engine/path_ops.h"
#include "engine/target_path.h"
#include "package/language_texts.h"
#include "package/package_loader.h"

namespace tarnix {

namespace {

bool HasWildcard(const char* path) { return std::strpbrk(path, "*?") != nullptr; }

struct ExistingFile {
  DWORD size_low = 0;
  DWORD attributes = 0;
};

// The size and attributes of an existing file. GetFileAttributesExA asks for
// them in one call where the system has it (not Windows 95); a directory
// search, which every system has, costs several round trips under Wine and
// runs for every item of the space check. A name with a wildcard names no
// file and is not read as a pattern.
bool LookUpExistingFile(const char* path, ExistingFile* out) {
  using GetAttributesEx = BOOL(WINAPI*)(LPCSTR, GET_FILEEX_INFO_LEVELS, LPVOID);
  static bool looked_up = false;
  static GetAttributesEx get_attributes = nullptr;
  if (!looked_up) {
    looked_up = true;
    get_attributes = LookUpFunction<GetAttributesEx>(LoadSystemLibrary("KERNEL32.DLL"), "GetFileAttributesExA");
  }
  if (HasWildcard(path)) return false;
  if (get_attributes) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!get_attributes(path, GetFileExInfoStandard, &data)) return false;
    out->size_low = data.nFileSizeLow;
    out->attributes = data.dwFileAttributes;
    return true;
  }
  WIN32_FIND_DATAA data;
  UniqueFind find(FindFirstFileA(path, &data));
  if (!find) return false;
  out->size_low = data.nFileSizeLow;
  out->attributes = data.dwFileAttributes;
  return true;
}

void ForEachItem(SetupState& state, void (*fn)(SetupState&, FileItem&, void*), void* context) {
  FileItem it = FirstFileItem(state);
  for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it))
    if (ItemChosen(state, i)) fn(state, it, context);
}

struct SpaceTally {
  uint64_t cluster = 1024;
  uint64_t total = 0;
  uint64_t largest = 0;
  bool simple_rule = false;
};

void CountItemSpace(SetupState& state, FileItem& it, void* context) {
  auto& t = *static_cast<SpaceTally*>(context);
  if (it.flags() & (item::kOnSourceMedium | item::kFolderItem)) return;
  uint64_t r = RoundedSize(it.size(), t.cluster);
  if (r > t.largest) t.largest = r;
  bool font = it.destination() == kDestFonts;
  if (t.simple_rule && !font && !(it.flags() & item::kCompareExisting)) {
    t.total += r;
    return;
  }
  ResolveTargetPath(state, it);
  if (state.target_path[0] == '\0') return;
  ExistingFile existing;
  if (!LookUpExistingFile(state.target_path, &existing)) {
    t.total += r;
    return;
  }
  uint64_t e = RoundedSize(existing.size_low, t.cluster);
  if (r > e) t.total += r - e;
  if (font) it.set_flags(it.flags() | item::kFontExists);
  if ((existing.attributes & FILE_ATTRIBUTE_READONLY) && !font) state.install.read_only_targets = true;
}

void CheckItemVersion(SetupState& state, FileItem& it, void*) {
  if ((it.flags() & (item::kFolderItem | item::kOnSourceMedium)) ||
      (it.status() & item::kUninstallerItem))
    return;
  ResolveTargetPath(state, it);
  if ((it.flags() & item::kOnlyIfAbsent) && CanOpenForReading(state.target_path)) return;
  if (state.target_path[0] != '\0' && (it.flags() & (item::kCompareVersion | item::kCompareLanguage)) &&
      !CheckExistingVersion(state, it))
    it.set_flags(it.flags() | item::kOnlyIfAbsent);
}

// Asks question (7, index) about the target; true for yes.
bool AskAboutTarget(SetupState& state, int index, bool* asked) {
  const char* text = GetText(state, group::kMessages, index);
  *asked = *text != '\0';
  if (!*asked) return false;
  char question[2048];
  FormatText(question, sizeof question, text, state.target_path, 0);
  // A quiet run keeps the existing file.
  return AskMessage(state, question, kMbVersionQuestion, kIdNo) == kIdYes;
}

// A run that ends before its first file takes back the folders it made for
// the install folder (here or on the folder page).
bool EndBeforeCopying(SetupState& state, int result) {
  state.install_result = result;
  if (state.install.journal.count() > 0) UndoJournal(state, InstallFollowUps{}, nullptr);
  return false;
}

}  // namespace

bool CheckBeforeCopying(SetupState& state) {
  InstallState& in = state.install;
  FileItem first = FirstFileItem(state);
  in.cursor = first.base();
  in.cursor_available = first.available();
  state.install_result = kResultOk;
  in.extraction_index = -1;
  in.chosen_items = CountChosenItems(state);
  in.items_done = 0;
  LogChoices(state);
  state.stream.volume_number = 0;
  if (!in.folder_approved) {
    if (int r = ValidateInstallFolder(state); r != 0) return EndBeforeCopying(state, r);
    if (CheckDiskSpace(state)) return EndBeforeCopying(state, kResultLowSpace);
    in.folder_approved = true;
  }
  ForEachItem(state, CheckItemVersion, nullptr);

  CopyText(state.data_file_path, sizeof state.data_file_path, state.setup_path);
  CloseFile(state.stream.data_file);
  state.stream.data_file = OpenExistingFile(state.data_file_path, OpenMode::kRead);
  if (state.stream.data_file == kNoFile) {
    SetCurrentFileName(state, state.data_file_path);
    return EndBeforeCopying(state, kResultPackageUnopenable);
  }
  // The stream state starts over at the head of the Package's own segment.
  DataStreamState& s = state.stream;
  s.segment_base = 0;
  uint8_t count[4];
  if (SeekFromStart(s.data_file, int64_t{s.data_position}) < 0 ||
      ReadExact(s.data_file, count, 4) != 0) {
    // No installation runs, so nothing else would close the file.
    CloseFile(s.data_file);
    s.data_file = kNoFile;
    SetCurrentFileName(state, state.data_file_path);
    return EndBeforeCopying(state, kResultReadFailed);
  }
  s.segment_size = s.segment_remaining = GetU32(count);
  state.installation_running = true;
  in.started = true;
  return true;
}

bool SamePlace(const char* a, const char* b) {
  char sa[kPathCapacity], sb[kPathCapacity];
  DWORD na = GetShortPathNameA(a, sa, sizeof sa), nb = GetShortPathNameA(b, sb, sizeof sb);
  return EqualsNoCase(a, b) || (na > 0 && na < sizeof sa && nb > 0 && nb < sizeof sb && EqualsNoCase(sa, sb));
}

int ValidateInstallFolder(SetupState& state) {
  char* folder = state.install_folder;
  RemoveTrailingBackslash(folder);
  if (folder[0] == '\0') return kResultBadFolder;
  char full[kPathCapacity];
  DWORD n = GetFullPathNameA(folder, sizeof full, full, nullptr);
  if (n > 0 && n < sizeof full) CopyText(folder, kPathCapacity, full);
  if (!IsTypedFolderPath(folder)) return kResultBadFolder;
  if (!SetCurrentDirectoryA(folder)) {
    const char* question = GetText(state, group::kMessages, message::kCreateFolder);
    if (*question != '\0' && AskMessage(state, question, kMbQuestion, kIdYes) != kIdYes)
      return kResultFolderDeclined;
    AddTrailingBackslash(folder, kPathCapacity);
    if (state.package.preview_mode) return kResultOk;
    CreateFolderPath(folder, &state.install.journal);
    RemoveTrailingBackslash(folder);
    if (!SetCurrentDirectoryA(folder)) return kResultBadFolder;
  }
  AddTrailingBackslash(folder, kPathCapacity);
  // The installed folder typed otherwise (/T with its short name) is that
  // folder: spelt as its records are, an upgrade does not take its files for
  // dropped ones, nor its uninstaller for the old one.
  const char* installed = state.install.installed_folder;
  if (installed && SamePlace(folder, installed)) CopyText(folder, kPathCapacity, installed);
  return kResultOk;
}

bool CheckDiskSpace(SetupState& state) {
  uint32_t cluster_kib = 1;
  uint32_t free_kib = GetFreeSpaceKiB(state.install_folder, &cluster_kib);
  SpaceTally tally;
  tally.cluster = uint64_t{cluster_kib} * 1024;
  tally.simple_rule = (LanguageFirstFlags(state) & language::kSimpleSpaceRule) != 0;
  state.install.read_only_targets = false;
  ForEachItem(state, CountItemSpace, &tally);
  return TooLittleRoom(tally.total, tally.largest, free_kib);
}

uint32_t GetFreeSpaceKiB(const char* path, uint32_t* cluster_kib) {
  if (cluster_kib) *cluster_kib = 1;
  if (path[0] == '\0') return kFreeSpaceUnknown;
  char root[kPathCapacity];
  CopyText(root, sizeof root, path);
  bool drive = root[0] != '\0' && root[1] == ':' && root[2] == '\\';
  if (drive) root[3] = '\0';
  uint32_t result = kFreeSpaceUnknown;
  bool have = false;
  UniqueModule kernel(LoadSystemLibrary("KERNEL32.DLL"));
  using FreeSpaceEx = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
  auto free_space_ex = LookUpFunction<FreeSpaceEx>(kernel.get(), "GetDiskFreeSpaceExA");
  if (free_space_ex) {
    if (root[0] == '\\' && root[1] == '\\')
      AddTrailingBackslash(root, sizeof root);
    else
      RemoveTrailingBackslash(root);
    ULARGE_INTEGER available, total, free;
    if (free_space_ex(root, &available, &total, &free)) {
      result = FreeKiBFromBytes(available.QuadPart);
      have = true;
    }
  }
  if (have && cluster_kib == nullptr) return result;
  if (drive) {
    root[2] = '\\';
    root[3] = '\0';
  }
  DWORD sectors = 0, bytes = 0, free_clusters = 0, clusters = 0;
  if (!GetDiskFreeSpaceA(root, &sectors, &bytes, &free_clusters, &clusters)) return result;
  uint32_t cluster_bytes = bytes * sectors;
  if (!have) result = ((cluster_bytes / 256) * free_clusters) / 4;
  if (cluster_kib) *cluster_kib = (cluster_bytes + 1023) / 1024;
  return result;
}

bool CheckExistingVersion(SetupState& state, const FileItem& it) {
  FileVersion version;
  if (!ReadFileVersion(state.target_path, &version)) return true;
  bool asked = false;
  if ((it.flags() & item::kCompareVersion) && version.has_fixed) {
    bool newer = version.ms > it.version_ms() || (version.ms == it.version_ms() && version.ls > it.version_ls());
    if (newer && !AskAboutTarget(state, message::kNewerFileExists, &asked)) return false;
  }
  if ((it.flags() & item::kCompareLanguage) && version.has_language && version.language != it.language_id()) {
    if (!AskAboutTarget(state, message::kOtherLanguage, &asked)) return !asked;
  }
  return true;
}

}  // namespace tarnix
