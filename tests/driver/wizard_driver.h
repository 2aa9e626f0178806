// The driver's wizard mode (see wizard_driver.cpp).
#pragma once

#include <windows.h>

namespace driver {

// Runs the script against the started setup; prints every step and the
// exit code. Returns 0 when every step passed.
int RunWizardScript(DWORD timeout, const char* script_path, const char* shot_dir, HANDLE process,
                    DWORD pid);

}  // namespace driver
