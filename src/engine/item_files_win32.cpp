#include "engine/item_files_win32.h"

#include <windows.h>

#include <cstring>

#include "common/path_names.h"
#include "common/text.h"
#include "engine/choice_rules.h"
#include "engine/installation.h"
#include "engine/target_path.h"
#include "engine/temporary_file_win32.h"

namespace tarnix {

namespace {

// The folder last made or found for a target: the files of one folder
// follow each other in the list, and a look-up costs a server round trip
// under Wine. Apart from the object, which its table of functions puts in
// the image's data.
char g_folder[kLongPathCapacity];

class WorkerFiles final : public ItemFiles {
 public:
  void Bind(SetupState& state) {
    state_ = &state;
    // A new read-ahead starts afresh: a rollback may have removed the folder.
    if (state.stream.read_ahead == nullptr) g_folder[0] = '\0';
  }
  bool TargetOf(uint32_t index, const FileItem& it, char* target) override;
  void Write(ItemFile& file, const uint8_t* bytes, uint32_t size) override;

 private:
  bool FolderReady(const char* target);
  SetupState* state_ = nullptr;
};

// Only the plain case goes ahead: a chosen file of the install folder that
// is put in place whatever is there. The extraction writes the others
// itself, for their target or their need is decided on the spot.
bool WorkerFiles::TargetOf(uint32_t index, const FileItem& it, char* target) {
  SetupState& state = *state_;
  if (it.destination() != kDestInstallFolder || (it.flags() & item::kOnlyIfAbsent) ||
      (it.status() & item::kUninstallerItem) || !ItemChosen(state, index) || !CanRenameOpenFile())
    return false;
  char path[kLongPathCapacity];
  ResolveTargetPath(state, it, path, sizeof path);
  return path[0] != '\0' && CopyText(target, kPathCapacity, path) && FolderReady(target);
}

// Makes the target's folder now, as the extraction would for the item's
// temporary file; the journal keeps it for the rollback.
bool WorkerFiles::FolderReady(const char* target) {
  const char* slash = LastSeparator(target);
  if (slash == nullptr) return false;
  size_t length = static_cast<size_t>(slash - target);
  if (std::strlen(g_folder) == length && std::memcmp(g_folder, target, length) == 0) return true;
  g_folder[0] = '\0';
  if (CreateFolderPath(target, &state_->install.journal) != 0) return false;
  return CopyTextN(g_folder, sizeof g_folder, target, length);
}

void WorkerFiles::Write(ItemFile& file, const uint8_t* bytes, uint32_t size) {
  file.file = kNoFile;
  FileHandle made = kNoFile;
  if (CreateFileBeside(file.target, file.temporary, &made) != Creating::kCreated) return;
  UniqueFile out(made);
  if (WriteExact(out.get(), bytes, size) != 0) {
    out.reset();
    DeleteFileA(file.temporary);
    return;
  }
  if (file.has_times) SetItemFileTimes(out.get(), file.times);
  file.file = out.release();
}

}  // namespace

ItemFiles* WorkerItemFiles(SetupState& state) {
  static WorkerFiles files;
  files.Bind(state);
  return &files;
}

void SetItemFileTimes(FileHandle file, const uint64_t times[3]) {
  FILETIME t[3];
  for (int i = 0; i < 3; ++i) {
    t[i].dwLowDateTime = static_cast<DWORD>(times[i]);
    t[i].dwHighDateTime = static_cast<DWORD>(times[i] >> 32);
  }
  SetFileTime(reinterpret_cast<HANDLE>(file), &t[0], &t[1], &t[2]);
}

}  // namespace tarnix
