#include "common/system_library.h"

#include "common/system_preload_win32.h"
#include "common/text.h"

namespace tarnix {

namespace {
constexpr DWORD kSearchSystem32 = 0x00000800;   // LOAD_LIBRARY_SEARCH_SYSTEM32
constexpr DWORD kSearchDllLoadDir = 0x00000100;  // LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR
constexpr ULONG kDllRedirection = 2;             // ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION

// True where the process's activation context redirects the DLL name, as a
// manifest's dependency on an assembly does.
bool RedirectedBySideBySide(const char* dll) {
  using FindSection = BOOL(WINAPI*)(DWORD, const GUID*, ULONG, LPCSTR, ACTCTX_SECTION_KEYED_DATA*);
  auto find = LookUpFunction<FindSection>(GetModuleHandleA("kernel32.dll"), "FindActCtxSectionStringA");
  if (find == nullptr) return false;
  ACTCTX_SECTION_KEYED_DATA data = {};
  data.cbSize = sizeof data;
  return find(0, nullptr, kDllRedirection, dll, &data) != FALSE;
}
}

void HardenLibrarySearch() {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  if (kernel == nullptr) return;
  // Neither function exists on the oldest systems; both are looked up.
  using SetDefaultDirs = BOOL(WINAPI*)(DWORD);
  using SetDllDirectory = BOOL(WINAPI*)(LPCSTR);
  if (auto set_dir = LookUpFunction<SetDllDirectory>(kernel, "SetDllDirectoryA")) set_dir("");
  if (auto set_default = LookUpFunction<SetDefaultDirs>(kernel, "SetDefaultDllDirectories"))
    set_default(kSearchSystem32);
  else  // the program's folder stays in the search
    PreloadSystemLibraries();
}

HMODULE LoadSystemLibrary(const char* name) {
  char path[MAX_PATH + 1];
  UINT n = GetSystemDirectoryA(path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  if (!AppendText(path, sizeof path, "\\") || !AppendText(path, sizeof path, name)) return nullptr;
  // LoadLibraryExA without flags is LoadLibraryA; the setup imports one of the two.
  return LoadLibraryExA(path, nullptr, 0);
}

void LoadCommonControls() {
  constexpr char kName[] = "comctl32.dll";
  HMODULE module = RedirectedBySideBySide(kName) ? LoadLibraryExA(kName, nullptr, 0) : LoadSystemLibrary(kName);
  // Kept loaded for the life of the process: its window classes are in use.
  using Init = void(WINAPI*)();
  if (auto init = LookUpFunction<Init>(module, "InitCommonControls")) init();
}

HMODULE LoadLibraryBesideItself(const char* path) {
  // The search flags exist where SetDefaultDllDirectories does; older systems
  // take the altered search path, which starts in the DLL's own folder.
  if (GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories") != nullptr)
    return LoadLibraryExA(path, nullptr, kSearchDllLoadDir | kSearchSystem32);
  return LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace tarnix
