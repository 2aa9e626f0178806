#include "common/file_version_win32.h"

#include <windows.h>

#include <cstring>

#include "common/mem_slot.h"
#include "common/system_library.h"

namespace tarnix {

namespace {

using InfoSize = DWORD(WINAPI*)(LPCSTR, LPDWORD);
using Info = BOOL(WINAPI*)(LPCSTR, DWORD, DWORD, LPVOID);
using Query = BOOL(WINAPI*)(LPCVOID, LPCSTR, LPVOID*, PUINT);
using FindFile = DWORD(WINAPI*)(DWORD, LPCSTR, LPCSTR, LPCSTR, LPSTR, PUINT, LPSTR, PUINT);

struct VersionLibrary {
  InfoSize info_size = nullptr;
  Info info = nullptr;
  Query query = nullptr;
  FindFile find_file = nullptr;
};

// Loaded once and kept for the life of the process.
const VersionLibrary& Library() {
  static VersionLibrary library;
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    HMODULE module = LoadSystemLibrary("version.dll");
    library.info_size = LookUpFunction<InfoSize>(module, "GetFileVersionInfoSizeA");
    library.info = LookUpFunction<Info>(module, "GetFileVersionInfoA");
    library.query = LookUpFunction<Query>(module, "VerQueryValueA");
    library.find_file = LookUpFunction<FindFile>(module, "VerFindFileA");
  }
  return library;
}

}  // namespace

bool ReadFileVersion(const char* path, FileVersion* out) {
  *out = FileVersion{};
  const VersionLibrary& v = Library();
  if (v.info_size == nullptr || v.info == nullptr || v.query == nullptr) return false;
  DWORD handle = 0;
  DWORD n = v.info_size(path, &handle);
  MemSlot info;
  if (n == 0 || !info.Alloc(n) || !v.info(path, 0, n, info.data())) return false;
  void* block = nullptr;
  UINT size = 0;
  if (v.query(info.data(), "\\", &block, &size) && block && size >= sizeof(VS_FIXEDFILEINFO)) {
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, block, sizeof fixed);
    out->has_fixed = true;
    out->ms = fixed.dwFileVersionMS;
    out->ls = fixed.dwFileVersionLS;
  }
  if (v.query(info.data(), "\\VarFileInfo\\Translation", &block, &size) && block && size >= 2) {
    WORD language;
    std::memcpy(&language, block, sizeof language);
    out->has_language = true;
    out->language = language;
  }
  return true;
}

bool FindSharedFileFolder(const char* name, const char* windows_folder, const char* app_folder, char* out,
                          size_t capacity) {
  out[0] = '\0';
  const VersionLibrary& v = Library();
  if (v.find_file == nullptr || capacity == 0) return false;
  char current[MAX_PATH] = {};
  UINT current_size = sizeof current, dest_size = static_cast<UINT>(capacity);
  v.find_file(VFFF_ISSHAREDFILE, name, windows_folder, app_folder, current, &current_size, out, &dest_size);
  out[capacity - 1] = '\0';
  return out[0] != '\0';
}

}  // namespace tarnix
