// A COM server stand-in: DllRegisterServer leaves PATH.registered beside the
// DLL and DllUnregisterServer PATH.unregistered, so a scenario can see that
// they were called, and when.
#include <windows.h>

#include <cstdio>

namespace {
HMODULE self_module;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self_module = instance;
  return TRUE;
}

namespace {
HRESULT LeaveMark(const char* suffix) {
  char path[MAX_PATH + 16];
  GetModuleFileNameA(self_module, path, MAX_PATH);
  std::snprintf(path + lstrlenA(path), 16, "%s", suffix);
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(h);
  return S_OK;
}
}  // namespace

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() { return LeaveMark(".registered"); }

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() { return LeaveMark(".unregistered"); }
