// What the portable core asks of the system beyond files: message boxes, the
// message queue, the registry, INI files, folders and the clock. The setup
// program passes its Win32 implementation; unit tests pass a fake.
#pragma once

#include <cstddef>

namespace tarnix {

struct LocalDate {
  unsigned year, month, day;
};

class Host {
 public:
  // Shows a message box with the given caption and MB_ type; returns the
  // button pressed, or 0 when no box could be shown.
  virtual int ShowMessageBox(const char* text, const char* caption, unsigned type) = 0;
  // Handles every message waiting in the queue.
  virtual void PumpMessages() = 0;
  virtual void ScreenSize(int* width, int* height) = 0;
  // Reads a string value (the key's default value when value is null) of key
  // under the root of the registry root table. False when missing.
  virtual bool ReadRegistryText(unsigned root_index, const char* key, const char* value,
                                char* out, size_t capacity) = 0;
  // GetPrivateProfileStringA with an empty default.
  virtual void ReadIniText(const char* file, const char* section, const char* key, char* out,
                           size_t capacity) = 0;
  // Makes path the process's current folder; false when it is no folder.
  virtual bool SetCurrentFolder(const char* path) = 0;
  // Looks path up in its folder and gives the name as the file system stores it.
  virtual bool FindFileName(const char* path, char* name_out, size_t capacity) = 0;
  virtual bool WindowsFolder(char* out, size_t capacity) = 0;
  virtual bool SystemFolder(char* out, size_t capacity) = 0;
  // The path of a shell special folder (CSIDL number); false leaves out untouched.
  virtual bool SpecialFolder(int csidl, char* out, size_t capacity) = 0;
  // The folder VerFindFileA recommends for a shared file; false when none.
  virtual bool SharedFileFolder(const char* name, const char* windows_folder,
                                const char* app_folder, char* out, size_t capacity) = 0;
  virtual LocalDate Today() = 0;
  // Progress reports of the installation; without a progress page nothing
  // is bound and they do nothing.
  virtual void ReportPercentage(unsigned percent) {}
  virtual void ReportCurrentFile(const char* path) {}

 protected:
  ~Host() = default;
};

}  // namespace tarnix
