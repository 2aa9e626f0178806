// Windows programs that the setup starts (regsvr32, regedit, rundll32) are started by full path: the program search would look in the
// setup's own folder first, where a planted program of that name would run.
#include <windows.h>

#include "actions/actions.h"
#include "common/text.h"

namespace tarnix {

namespace {
bool InFolder(UINT (WINAPI* folder)(LPSTR, UINT), const char* name, char* out, size_t capacity) {
  char path[kPathCapacity];
  UINT n = folder(path, sizeof path);
  if (n == 0 || n >= sizeof path) return false;
  if (!AppendText(path, sizeof path, "\\") || !AppendText(path, sizeof path, name)) return false;
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return false;
  return CopyText(out, capacity, path);
}
}  // namespace

bool SystemProgramPath(const char* name, char* out, size_t capacity) {
  // Never the bare name: the search would start in the setup's own folder.
  return InFolder(GetSystemDirectoryA, name, out, capacity) || InFolder(GetWindowsDirectoryA, name, out, capacity);
}

}  // namespace tarnix
