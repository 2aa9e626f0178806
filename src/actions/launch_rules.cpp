#include "actions/launch_rules.h"

#include <cstring>

#include "package/file_list.h"

namespace tarnix {

bool IsLaunchedNow(uint32_t flags, int run_kind, LaunchSelection selection, LaunchPhase phase,
                   bool restart_pending) {
  bool document = (flags & item::kDocument) != 0;
  if (selection == LaunchSelection::kProgramsOnly && document) return false;
  if (selection == LaunchSelection::kDocumentsOnly && !document) return false;
  int kind = static_cast<int>((flags & item::kRunKindMask) >> item::kRunKindShift);
  if (kind != run_kind) return false;
  bool after_restart_only = (flags & item::kAfterRestartOnly) != 0;
  if (kind == 1 || kind == 2) {
    if (phase == LaunchPhase::kNormal) return !(restart_pending && after_restart_only);
    return after_restart_only;
  }
  if (phase == LaunchPhase::kNormal && restart_pending && (kind == 3 || (kind == 4 && !document)))
    return false;
  return true;
}

bool NeedsRunAfterRestart(SetupState& state) {
  FileItem it = FirstFileItem(state);
  for (uint32_t i = 0; i < state.item_count && it.valid(); ++i, it = NextFileItem(it)) {
    int kind = it.run_kind();
    if (kind >= 3) return true;
    if ((kind == 1 || kind == 2) && (it.flags() & item::kAfterRestartOnly)) return true;
  }
  return false;
}

const char* DocumentFileType(const char* path) {
  const char* dot = std::strrchr(path, '.');
  return dot ? dot : ".";
}

void CutCommandTemplate(char* command) {
  char* quoted = std::strstr(command, "\"%1\"");
  if (quoted) {
    *quoted = '\0';
    return;
  }
  char* bare = std::strstr(command, "%1");
  if (bare) *bare = '\0';
}

}  // namespace tarnix
