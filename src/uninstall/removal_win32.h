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
  SetupState* state = nullptr;  // the NT flag, for fonts and restarts
  char own_path[kPathCapacity] = {};
  char install_folder[kPathCapacity] = {};  // with its backslash, or empty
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
bool CheckRecords(const RemovalContext& context);

// The number of records, for the progress bar.
uint32_t CountRecords(const UninstallData& data);

void RemoveProduct(RemovalContext& context);

// Removes folder and then its parents while they are empty, levels folders
// at most.
void RemoveEmptyFolders(const char* folder, int levels);

// Deletes a file, or schedules it for the next restart when it is in use.
bool RemoveFileNowOrAtRestart(RemovalContext& context, const char* path);

}  // namespace tarnix
