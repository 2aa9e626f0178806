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
// where the system allows it. Called first thing at start-up.
void HardenLibrarySearch();
// Loads system folder\name; nullptr when it is not there.
HMODULE LoadSystemLibrary(const char* name);

// The named function of the module as a pointer of type Fn; nullptr when
// the module is missing or lacks it, as older systems lack newer functions.
template <typename Fn>
Fn LookUpFunction(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace tarnix
