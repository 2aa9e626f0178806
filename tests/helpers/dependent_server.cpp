// A COM server stand-in that imports beside-library.dll, which lies beside
// it: DllRegisterServer leaves PATH.registered only when it got the value
// from that library.
#include <windows.h>

#include <cstdio>

extern "C" __declspec(dllimport) int BesideValue();

namespace {
HMODULE self_module;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self_module = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
  if (BesideValue() != 7) return E_FAIL;
  char path[MAX_PATH + 16];
  GetModuleFileNameA(self_module, path, MAX_PATH);
  std::snprintf(path + lstrlenA(path), 16, ".registered");
  CloseHandle(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  return S_OK;
}
