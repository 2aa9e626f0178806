// An empty library that only carries a version resource, for the version
// and language checks of the installation.
#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
