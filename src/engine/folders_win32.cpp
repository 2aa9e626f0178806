// Creating folder paths, and the message argument.
#include <windows.h>

#include <cstring>

#include "common/path_names.h"
#include "engine/installation.h"
#include "engine/path_ops.h"

namespace tarnix {

namespace {
bool EnterOrCreate(const char* level, ChangeJournal* journal) {
  if (SetCurrentDirectoryA(level)) return true;
  if (CreateDirectoryA(level, nullptr) && journal) journal->Add(Change::kFolderMade, level);
  return SetCurrentDirectoryA(level) != 0;
}
}  // namespace

int CreateFolderPath(const char* path, ChangeJournal* journal) {
  char copy[kLongPathCapacity];
  CopyText(copy, sizeof copy, path);
  if (char* slash = LastSeparator(copy)) slash[1] = '\0';
  // Most items go to folders that exist already; one look-up settles that
  // without walking every level.
  DWORD a = GetFileAttributesA(copy);
  if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return 0;

  // The first separator to consider lies after the root.
  char* p = copy;
  if (copy[0] == '\\' && copy[1] == '\\')
    p = copy + 2;
  else if (copy[0] != '\0' && copy[1] == ':' && copy[2] == '\\')
    p = copy + 3;
  char* sep = FirstSeparator(p);
  if (sep == nullptr) {
    RemoveTrailingBackslash(copy);
    return EnterOrCreate(copy, journal) ? 0 : 1;
  }
  for (; sep != nullptr; sep = FirstSeparator(sep + 1)) {
    *sep = '\0';
    bool ok = EnterOrCreate(copy, journal);
    *sep = '\\';
    if (!ok) return 1;
  }
  return 0;
}

int SetCurrentFileName(SetupState& state, const char* text) {
  CopyText(state.message_argument, sizeof state.message_argument, text);
  return static_cast<int>(std::strlen(state.message_argument)) + 1;
}

}  // namespace tarnix
