// A quiet Host for the fuzz targets: no folders exist, nothing is in the
// registry, every message box is answered with its first button.
#pragma once

#include "common/host.h"
#include "common/text.h"

namespace tarnix {

class FuzzHost : public Host {
 public:
  int ShowMessageBox(const char*, const char*, unsigned) override { return 1; }
  void PumpMessages() override {}
  void ScreenSize(int* w, int* h) override { *w = 1024, *h = 768; }
  bool ReadRegistryText(unsigned, const char*, const char*, char* out, size_t cap) override {
    CopyText(out, cap, "C:\\Reg\\Value.exe");
    return true;
  }
  void ReadIniText(const char*, const char*, const char*, char* out, size_t cap) override {
    CopyText(out, cap, "");
  }
  bool SetCurrentFolder(const char*) override { return false; }
  bool FindFileName(const char*, char*, size_t) override { return false; }
  bool WindowsFolder(char* out, size_t cap) override { return CopyText(out, cap, "C:\\WINDOWS"); }
  bool SystemFolder(char* out, size_t cap) override { return CopyText(out, cap, "C:\\WINDOWS\\SYSTEM32"); }
  bool SpecialFolder(int, char* out, size_t cap) override { return CopyText(out, cap, "C:\\Special\\"); }
  bool SharedFileFolder(const char*, const char*, const char*, char*, size_t) override { return false; }
  LocalDate Today() override { return {2003, 12, 10}; }
};

}  // namespace tarnix
