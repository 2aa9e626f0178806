#include "common/file_version_win32.h"
#include "common/win32_host.h"

#include <shlobj.h>
#include <winver.h>

#include <cstring>

#include "common/text.h"
#include "common/win32_handles.h"

namespace tarnix {

namespace {

const HKEY kRegistryRoots[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE,
                                   HKEY_USERS};

constexpr DWORD kPumpInterval = 10;  // milliseconds

// Win32 returns the length it needed when the buffer is too small; such a
// result, like 0, is a failure here.
bool FitsBuffer(UINT n, size_t capacity) { return n > 0 && n < capacity; }

}  // namespace

UiState& Ui(SetupState& state) { return static_cast<Win32Host*>(state.host)->ui; }

HKEY RegistryRoot(unsigned index) {
  return index < 4 ? kRegistryRoots[index] : HKEY_CURRENT_USER;
}

int Win32Host::ShowMessageBox(const char* text, const char* caption, unsigned type) {
  HWND owner = ui.wizard ? ui.wizard : ui.background;
  return MessageBoxA(owner, text, caption, type);
}

void Win32Host::PumpMessages() {
  // The data reader asks for a drain every 4096 bytes. Each drain is a round
  // trip to the window system, which costs more than decoding those bytes on
  // some systems; draining at most every few milliseconds keeps the windows
  // just as responsive without slowing the copying down.
  DWORD now = GetTickCount();
  if (pumped && now - last_pump < kPumpInterval) return;
  pumped = true;
  last_pump = now;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (ui.wizard && IsDialogMessageA(ui.wizard, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void Win32Host::ScreenSize(int* width, int* height) {
  *width = GetSystemMetrics(SM_CXSCREEN);
  *height = GetSystemMetrics(SM_CYSCREEN);
}

bool Win32Host::ReadRegistryText(unsigned root_index, const char* key, const char* value,
                                 char* out, size_t capacity) {
  UniqueKey k;
  if (RegOpenKeyExA(RegistryRoot(root_index), key, 0, KEY_READ, k.put()) != ERROR_SUCCESS)
    return false;
  // A value of up to 259 characters with its terminator, or of 260 stored
  // without one, fits the scratch buffer; at most 259 characters are kept.
  char scratch[kPathCapacity + 1];
  DWORD type = 0, size = sizeof scratch - 1;
  LONG r = RegQueryValueExA(k.get(), value, nullptr, &type, reinterpret_cast<BYTE*>(scratch), &size);
  out[0] = '\0';
  if (r != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
  scratch[size < sizeof scratch ? size : sizeof scratch - 1] = '\0';
  CopyTextN(out, capacity, scratch, strnlen(scratch, kPathCapacity - 1));
  return true;
}

void Win32Host::ReadIniText(const char* file, const char* section, const char* key, char* out,
                            size_t capacity) {
  GetPrivateProfileStringA(section, key, "", out, static_cast<DWORD>(capacity), file);
}

bool Win32Host::SetCurrentFolder(const char* path) { return SetCurrentDirectoryA(path) != 0; }

bool Win32Host::FindFileName(const char* path, char* name_out, size_t capacity) {
  WIN32_FIND_DATAA data;
  UniqueFind find(FindFirstFileA(path, &data));
  if (!find) return false;
  return CopyText(name_out, capacity, data.cFileName);
}

bool Win32Host::WindowsFolder(char* out, size_t capacity) {
  return FitsBuffer(GetWindowsDirectoryA(out, static_cast<UINT>(capacity)), capacity);
}

bool Win32Host::SystemFolder(char* out, size_t capacity) {
  return FitsBuffer(GetSystemDirectoryA(out, static_cast<UINT>(capacity)), capacity);
}

bool Win32Host::SpecialFolder(int csidl, char* out, size_t capacity) {
  if (capacity < MAX_PATH) return false;
  LPITEMIDLIST list = nullptr;
  if (FAILED(SHGetSpecialFolderLocation(nullptr, csidl, &list)) || list == nullptr) return false;
  bool ok = SHGetPathFromIDListA(list, out) != 0;
  IMalloc* malloc = nullptr;
  if (SUCCEEDED(SHGetMalloc(&malloc)) && malloc) {
    malloc->Free(list);
    malloc->Release();
  }
  return ok;
}

bool Win32Host::SharedFileFolder(const char* name, const char* windows_folder,
                                 const char* app_folder, char* out, size_t capacity) {
  return FindSharedFileFolder(name, windows_folder, app_folder, out, capacity);
}

LocalDate Win32Host::Today() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay};
}

}  // namespace tarnix
