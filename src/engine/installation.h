// The installation engine: checks before copying, the extraction steps,
// files in use, the finishing step with the uninstall data, fonts and
// shared-DLL counts. Runs on Win32.
#pragma once

#include <cstdint>

#include "common/setup_state.h"
#include "engine/install_follow_ups.h"
#include "package/file_list.h"

namespace tarnix {

// Checks before copying.
bool CheckBeforeCopying(SetupState& state);
int ValidateInstallFolder(SetupState& state);
// True when a and b, both existing, are one file or folder however spelt
// ("C:\PROGRA~1\X" and "C:\Program Files\X"): their short names agree.
bool SamePlace(const char* a, const char* b);
bool CheckDiskSpace(SetupState& state);  // true: too little room
uint32_t GetFreeSpaceKiB(const char* path, uint32_t* cluster_kib);
bool CheckExistingVersion(SetupState& state, const FileItem& item);

// Extraction.
bool ExtractNextItem(SetupState& state, const InstallFollowUps& follow_ups);
bool AskContinueAfterBadData(SetupState& state);
// Folders it makes are added to the journal, when one is given.
int CreateFolderPath(const char* path, ChangeJournal* journal = nullptr);
int SetCurrentFileName(SetupState& state, const char* text);

// Files in use.
bool IsFileLocked(const char* path);
// True when the file at path is size bytes long and other begins with them.
bool SameContent(const char* path, const char* other, uint32_t size);
void PutFileInPlace(SetupState& state, FileItem& item, const char* temporary);
// Where the target does not exist yet, renames the still open temporary file
// to it (outcome 25). False when the target exists or the system cannot
// rename an open file: the caller closes it and uses PutFileInPlace.
bool PutNewFileInPlace(SetupState& state, FileItem& item, FileHandle temporary);
void ResolveLockedTarget(SetupState& state, FileItem& item, const char* temporary);
// Renames the existing target to the first free target.$$R, .$$S, ... and
// journals it as replaced (a rollback puts it back, a run that succeeds
// deletes it). False, the target untouched, when it is in use or no name is
// free.
bool MoveTargetToBackup(SetupState& state, const char* target, bool was_read_only);
// Schedules the replacement (or, without destination, the deletion) for the
// next restart. False when it could not be scheduled.
bool ReplaceAtRestart(SetupState& state, const char* destination, const char* source);
// Takes the line of such a replacement out of WININIT.INI again, and no
// other line. False when it is not there.
bool WithdrawWininitReplacement(const char* destination, const char* source);

// Finishing.
void FinishInstallation(SetupState& state, const InstallFollowUps& follow_ups);
void RunInstallation(SetupState& state, const InstallFollowUps& follow_ups);
// After the user stopped the installation, or after a failure: puts the
// machine back as it was before the run (the journal, last change first).
// What could not be undone stays recorded: when anything stays, the
// uninstaller and its data are kept (no shortcuts, no launches), so that the
// rest can still be removed.
void RollBackInstallation(SetupState& state, const InstallFollowUps& follow_ups);
// The journal's part of it; keep names a file that stays when anything else
// could not be undone. True when everything was undone. With first, only
// the changes from that record on are undone, and the journal keeps the
// ones before.
bool UndoJournal(SetupState& state, const InstallFollowUps& follow_ups, const char* keep, uint32_t first = 0);
int WriteUninstallRecord(SetupState& state, FileHandle file, uint8_t options);

// Undoes a COM server's or type library's registration (DllUnregisterServer,
// UnRegisterTypeLib); a .reg file's import cannot be undone.
void UnregisterComponent(const char* path);

// Fonts and shared DLLs.
// named_by: the file whose font names the entry, when it is not path yet
// (a replacement waiting for the restart).
void InstallFont(SetupState& state, const char* path, const char* named_by = nullptr);
// Tells every top-level window that the font table changed.
void BroadcastFontChange();
void RemoveFont(SetupState& state, const char* path);
void AddSharedDllReference(SetupState& state);

}  // namespace tarnix
