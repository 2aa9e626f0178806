#include "common/system_library.h"

#include "common/text.h"

namespace tarnix {

namespace {
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
}

void HardenLibrarySearch() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (kernel == nullptr) return;
  // Neither function exists on the oldest systems; both are looked up.
  using SetDefaultDirs = BOOL(WINAPI*)(DWORD);
  using SetDllDirectory = BOOL(WINAPI*)(LPCSTR);
  if (auto set_default = LookUpFunction<SetDefaultDirs>(kernel, "SetDefaultDllDirectories"))
    set_default(kSearchSystem32);
  if (auto set_dir = LookUpFunction<SetDllDirectory>(kernel, "SetDllDirectoryA")) set_dir("");
}

HMODULE LoadSystemLibrary(const char* name) {
  char path[MAX_PATH + 1];
  UINT n = GetSystemDirectoryA(path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  if (!AppendText(path, sizeof path, "\\") || !AppendText(path, sizeof path, name)) return nullptr;
  return LoadLibraryA(path);
}

}  // namespace tarnix
