// The removal itself: unregistration, files and folders, shared counts,
// fonts, shortcuts, registry keys and the uninstall entry.
#pragma once

#include "common/setup_state.h"
#include "uninstall/removal_paths.h"
#include "uninstall/uninstall_reader.h"

namespace tarnix {

class ProgressWindow;

constexpr int kMaxShortcutRoots = 8;

struct RemovalContext {
  const UninstallData* data = nullptr;
  // The data's own bytes, where the records dealt with are marked, so that
  // the copy left after an incomplete removal does not do them again.
  uint8_t* marks = nullptr;
  SetupState* state = nullptr;  // the NT flag, for fonts and restarts
  char own_path[kPathCapacity] = {};
  // With its backslash, or empty: from the last place section, or for data
  // without one from the uninstaller's own path.
  char install_folder[kPathCapacity] = {};
  char root_paths[kMaxShortcutRoots][kPathCapacity] = {};
  ShortcutRoot roots[kMaxShortcutRoots];
  int root_count = 0;
  bool quiet = false;
  ProgressWindow* progress = nullptr;

  // What happened.
  bool restart_pending = false;
  bool incomplete = false;
  bool fonts_changed = false;
};

// The folders that may hold shortcuts, for the user running the uninstaller
// and for all users.
void FindShortcutRoots(RemovalContext& context);

// True when every record names a place it may name; nothing is touched.
bool CheckRecordPlaces(const RemovalContext& context);

// The install folder of the files section with that index, with its
// backslash (empty when none is known). False when it does not fit.
bool SectionInstallFolder(const RemovalContext& context, int section, char* out, size_t capacity);

// The number of records, for the progress bar.
uint32_t CountRecords(const UninstallData& data);

void RemoveProduct(RemovalContext& context);

// Removes folder and then its parents while they are empty, levels folders
// at most; never a drive root, and never through a junction or link. With
// made, only while the folder is one the installation made.
void RemoveEmptyFolders(const char* folder, int levels, const UninstallData* made = nullptr);
// The full, long form of path (8.3 names, "\.\" and doubled separators
// resolved) into out, kPathCapacity bytes; the text where it cannot be had.
// One file or folder is one path whatever form a version wrote it in.
void LongFullForm(const char* path, char* out);
// The long form of path (8.3 names only) into out, kPathCapacity bytes, which
// may be path itself; the text where it cannot be had (Windows 95 and NT 4
// lack the function).
void LongForm(const char* path, char* out);

// False when the data records the folders its installations made (section
// 4665) and names not this one (without trailing backslash): it was there
// before. Data of older builds records none: every folder counts as made.
bool MadeFolder(const UninstallData& data, const char* folder);
// True when every installation of the data records the folders it made.
bool RecordsMadeFolders(const UninstallData& data);
// How many levels above the install folder may go when empty: those the
// installation made, as far as it records them; none for older data.
int LevelsAboveInstallFolder(const UninstallData& data);

// True when path, or one of its folders below base (a folder with its
// backslash that path begins with), is a junction or a link: what lies
// beyond it is not the installation's.
bool CrossesReparsePoint(const char* base, const char* path);

// Schedules the deletion of a file in use for the next restart; one that
// can be moved (a running program's) goes from the temporary folder, else
// from beside itself (NAME.$$D), so that its name is free at once. False
// when nothing could be scheduled: the file stays where it was.
bool DeleteAtRestartAside(SetupState& state, const char* path);

// Deletes a file, or schedules it for the next restart when it is in use.
bool RemoveFileNowOrAtRestart(RemovalContext& context, const char* path);

}  // namespace tarnix
