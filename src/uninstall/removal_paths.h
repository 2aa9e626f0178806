// The places a record of the uninstall data may name, and the paths made
// from them. A record that leaves those places ("..", a drive-relative or
// device path, a name with a separator) is refused before anything is
// removed; it is never followed.
#pragma once

#include <cstddef>

#include "common/path_names.h"
#include "uninstall/uninstall_reader.h"

namespace tarnix {

// The install folder, with its trailing backslash, from the uninstaller's own
// full path and its path below the install folder. False when the own path
// does not end with that path; an empty path below gives the empty text (no
// install folder known).
bool InstallFolderFromOwnPath(const char* own_path, TextSpan below, char* out, size_t capacity);

// A place section's texts: an install folder is a full folder path with its
// trailing backslash ("C:\" for a drive root), the uninstaller a full path
// of plain components.
bool IsPlacedFolder(TextSpan folder);
bool IsPlacedFile(TextSpan path);

// "C:" or "C:\": a folder that is never removed.
bool IsDriveRoot(const char* path);

// The full path of a files record: the file, or for a folder item (empty
// name) the folder without trailing backslash. "."-folders need the install
// folder. False when the record is refused or the path does not fit.
bool ComposeRecordPath(const FileRecord& record, const char* install_folder, char* out, size_t capacity);
bool IsBelowInstallFolder(const FileRecord& record);
// How many folders of a record below the install folder lie between it and
// the install folder: ".\bin\deep" has 2, "." has none.
int FoldersBelowInstallFolder(const FileRecord& record);

// A folder that holds shortcuts: the Programs folder may hold the folders
// the shortcuts were put in, the others (Start menu, Startup, Desktop) only
// the shortcuts themselves.
struct ShortcutRoot {
  const char* path = nullptr;  // without trailing backslash
  bool holds_folders = false;
};

enum class ShortcutPlace { kRefused, kOutside, kInside };

// The link's full path and how many of its folders (from the link's own
// upwards, never a root) were made for it and may go when empty. kOutside:
// the folder lies in none of the roots (another user's, or moved); kRefused:
// the record cannot name a link at all.
ShortcutPlace PlanShortcut(const ShortcutRecord& record, const ShortcutRoot* roots, int root_count,
                           char* link_path, size_t capacity, int* levels);

// A predefined root and a key path of components that are not empty.
bool IsPlainKeyPath(const RegistryKeyRecord& record);
// A key of a 4663 record, which goes with everything below it: a plain key
// path of two components at least, neither a key the system shares (Run,
// Uninstall, CLSID, ...) nor one above such a key.
bool IsRemovableKey(const RegistryKeyRecord& record);
// A checked body of section 4680: every key it removes whole (a key-is-ours
// record of a view of its own) is one that IsRemovableKey allows.
bool OwnedKeysAreRemovable(ByteView system_changes);

// The key of the uninstall entry for a product; false for a product name
// that is empty or would name another key.
bool UninstallEntryKey(TextSpan product, char* out, size_t capacity);

}  // namespace tarnix
