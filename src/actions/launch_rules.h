// Which launch items start when, and the text work of starting them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/setup_state.h"

namespace tarnix {

enum class LaunchSelection { kAll = 0, kProgramsOnly = 1, kDocumentsOnly = 2 };
enum class LaunchPhase { kNormal, kAfterRestart };

// True when an item with these flags starts for run kind, selection and phase.
bool IsLaunchedNow(uint32_t flags, int run_kind, LaunchSelection selection, LaunchPhase phase,
                   bool restart_pending);
// True when some item must wait for the after-restart run.
bool NeedsRunAfterRestart(SetupState& state);
// The file type of a document: the text from the last dot, or ".".
const char* DocumentFileType(const char* path);
// Cuts an association's command template before its "%1" placeholder
// (before the opening quote of a quoted one).
void CutCommandTemplate(char* command);

}  // namespace tarnix
