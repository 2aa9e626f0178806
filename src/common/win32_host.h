// The Host of the setup program: the real Win32 services.
#pragma once

#include <windows.h>

#include "common/host.h"
#include "common/ui_state_win32.h"

namespace tarnix {

// The registry root of an index of the registry root table.
HKEY RegistryRoot(unsigned index);

class Win32Host : public Host {
 public:
  // The setup's windows. Message boxes belong to the wizard dialog when it
  // exists, else to the background window.
  UiState ui;
  // Ticks of the last drain of the queue (see PumpMessages).
  DWORD last_pump = 0;
  bool pumped = false;

  int ShowMessageBox(const char* text, const char* caption, unsigned type) override;
  void PumpMessages() override;
  void ScreenSize(int* width, int* height) override;
  bool ReadRegistryText(unsigned root_index, const char* key, const char* value, char* out,
                        size_t capacity) override;
  void ReadIniText(const char* file, const char* section, const char* key, char* out,
                   size_t capacity) override;
  bool SetCurrentFolder(const char* path) override;
  bool FindFileName(const char* path, char* name_out, size_t capacity) override;
  bool WindowsFolder(char* out, size_t capacity) override;
  bool SystemFolder(char* out, size_t capacity) override;
  bool SpecialFolder(int csidl, char* out, size_t capacity) override;
  bool SharedFileFolder(const char* name, const char* windows_folder, const char* app_folder,
                        char* out, size_t capacity) override;
  LocalDate Today() override;
};

}  // namespace tarnix
