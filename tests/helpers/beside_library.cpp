// A library that a COM server stand-in imports. Built twice: the real one
// goes beside the server; the planted one, built with PLANTED, leaves
// planted-library-ran beside the program that loaded it.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
#ifdef PLANTED
  if (reason == DLL_PROCESS_ATTACH) {
    char path[MAX_PATH + 32];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (char* slash = strrchr(path, '\\')) lstrcpyA(slash + 1, "planted-library-ran");
    CloseHandle(CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  }
#endif
  return TRUE;
}

extern "C" __declspec(dllexport) int BesideValue() { return 7; }
