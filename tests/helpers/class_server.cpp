// A COM server stand-in that registers like a real one: DllRegisterServer
// writes its class under HKEY_CLASSES_ROOT\CLSID, DllUnregisterServer
// removes it again, so a scenario can see both in the registry.
#include <windows.h>

namespace {

HMODULE self_module;
constexpr char kClassKey[] = "CLSID\\{7A1C2E4B-3D5F-4A60-9B8C-1D2E3F405162}";
constexpr char kServerKey[] = "CLSID\\{7A1C2E4B-3D5F-4A60-9B8C-1D2E3F405162}\\InprocServer32";

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) self_module = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(self_module, path, MAX_PATH);
  HKEY key;
  if (RegCreateKeyA(HKEY_CLASSES_ROOT, kServerKey, &key) != ERROR_SUCCESS) return E_FAIL;
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path), n + 1);
  RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>("Apartment"), 10);
  RegCloseKey(key);
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
  RegDeleteKeyA(HKEY_CLASSES_ROOT, kServerKey);
  RegDeleteKeyA(HKEY_CLASSES_ROOT, kClassKey);
  return S_OK;
}
