// Installation actions on Win32: shortcuts, component registration,
// launching programs and documents.
#pragma once

#include "actions/launch_rules.h"
#include "common/file_ops.h"
#include "common/setup_state.h"
#include "engine/install_follow_ups.h"
#include "package/file_list.h"

namespace tarnix {

void CreateShortcuts(SetupState& state, FileHandle uninstall_file);
// True when the link is the product's own: the version this run replaces
// made it, or this run did. With add, it becomes so. A link there before
// that is not the product's is moved aside and given back at the removal.
bool OwnLink(SetupState& state, const char* link, bool add);
void RegisterComponent(SetupState& state, const FileItem& item);
// Adds a RunOnce value with the next free VorlLaunch name. False when none.
bool AddRunOnceEntry(SetupState& state, const char* command);
void RunItems(SetupState& state, int run_kind, LaunchSelection selection, LaunchPhase phase);
int OpenDocument(const char* path, const char* file_type);
bool RunProgram(const char* program, const char* arguments, bool wait, unsigned long* exit_code = nullptr);
// The follow-ups the engine calls during an installation.
extern const InstallFollowUps kInstallActions;
// The full path of a Windows program in the system folder or the Windows
// folder; false when it is in neither (it is then not started at all).
bool SystemProgramPath(const char* name, char* out, size_t capacity);

}  // namespace tarnix
