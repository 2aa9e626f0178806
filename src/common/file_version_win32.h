// A file's version resource (its fixed version and first translation), and
// the system's folder for a shared file.
//
// The version functions are looked up at run time from the system folder's
// version.dll. It is not one of the libraries Windows always takes from the
// system folder, so a static import would load a planted version.dll from the
// folder the setup was started in before any of our code runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

struct FileVersion {
  bool has_fixed = false;  // the fixed block was there
  uint32_t ms = 0, ls = 0;
  bool has_language = false;  // a translation was there
  uint32_t language = 0;
};

// False when the file has no version resource (or it cannot be read).
bool ReadFileVersion(const char* path, FileVersion* out);
// The folder where the shared file name belongs (the system's answer for a
// shared file, given the Windows and the application folder) into out; false
// when the system names none.
bool FindSharedFileFolder(const char* name, const char* windows_folder, const char* app_folder, char* out,
                          size_t capacity);

}  // namespace tarnix
