// The shell's folder browser behind the folder page's browse button.
#pragma once

#include <windows.h>

#include "common/setup_state.h"

namespace tarnix {

// Shows the browser over owner, opened on the folder in path (260 bytes,
// possibly empty or missing), with the language's prompt text (7, 1). True
// when the user confirmed a file-system folder: path then holds it. False
// when the user cancelled or the shell has no allocator; path is then
// undefined.
bool BrowseForFolder(SetupState& state, HWND owner, char* path);

// The browser's callback; data is the start folder. At start it selects an
// existing start folder (which becomes the current folder) or disables OK;
// on every new selection OK is enabled exactly for a file-system folder.
int CALLBACK FolderBrowserCallback(HWND browser, UINT event, LPARAM parameter, LPARAM data);

}  // namespace tarnix
