// Loading system libraries without the DLL search path.
//
// A setup usually runs from a downloads folder, where a planted DLL named
// like a system library would be picked up by the search. Libraries are
// therefore loaded by full path from the system folder, and the program's
// own folder is taken out of the search from the start.
#pragma once

#include <windows.h>

namespace tarnix {

// Removes the current folder from the DLL search, and the application folder
// where the system allows it; elsewhere takes the libraries that would be
// searched for there from the system folder first. Called first thing at
// start-up.
void HardenLibrarySearch();
// Loads system folder\name; nullptr when it is not there.
HMODULE LoadSystemLibrary(const char* name);
// Loads the common controls and registers their window classes. Where the
// program's manifest binds version 6 (Windows XP and later) the library is
// taken by name, which side-by-side redirects to the bound assembly; elsewhere
// from the system folder. It is never searched for in the program's folder.
void LoadCommonControls();
// Loads a DLL given by full path so that the libraries it imports are found
// beside it and in the system folder, not in the program's folder.
HMODULE LoadLibraryBesideItself(const char* path);

// The named function of the module as a pointer of type Fn; nullptr when
// the module is missing or lacks it, as older systems lack newer functions.
template <typename Fn>
Fn LookUpFunction(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace tarnix
