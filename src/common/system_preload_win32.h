// Libraries taken from the system folder ahead of need, where the system
// cannot keep the program's folder out of the DLL search.
#pragma once

namespace tarnix {

// Loads, by full path from the system folder, the libraries that system
// libraries load by name later on (the themes, the shell, COM) and that are
// not among those Windows always takes from there. A later load by name then
// finds the one already loaded instead of a copy planted beside the program.
// For systems without SetDefaultDllDirectories; a library the system lacks
// is skipped.
void PreloadSystemLibraries();

}  // namespace tarnix
