// A quiet Host for the fuzz targets: nothing is in the registry but one
// value, every message box is answered with its first button. Folders and
// stored names exist only when the target asks for that (folders_exist), so
// that both sides of the folder rules are reached.
#pragma once

#include <cstring>

#include "common/host.h"
#include "common/text.h"

namespace tarnix {

class FuzzHost : public Host {
 public:
  bool folders_exist = false;

  int ShowMessageBox(const char*, const char*, unsigned) override { return 1; }
  void PumpMessages() override {}
  void ScreenSize(int* w, int* h) override { *w = 1024, *h = 768; }
  bool ReadRegistryText(unsigned, const char*, const char*, char* out, size_t cap) override {
    CopyText(out, cap, "C:\\Reg\\Value.exe");
    return true;
  }
  void ReadIniText(const char*, const char*, const char*, char* out, size_t cap) override {
    CopyText(out, cap, folders_exist ? "C:\\Ini\\Folder" : "");
  }
  bool SetCurrentFolder(const char*) override { return folders_exist; }
  // The stored spelling of a name: its last component in upper case.
  bool FindFileName(const char* path, char* out, size_t cap) override {
    if (!folders_exist) return false;
    const char* name = std::strrchr(path, '\\');
    if (!CopyText(out, cap, name ? name + 1 : path)) return false;
    for (char* c = out; *c; ++c) *c = AsciiUpper(*c);
    return true;
  }
  bool WindowsFolder(char* out, size_t cap) override { return CopyText(out, cap, "C:\\WINDOWS"); }
  bool SystemFolder(char* out, size_t cap) override { return CopyText(out, cap, "C:\\WINDOWS\\SYSTEM32"); }
  bool SpecialFolder(int, char* out, size_t cap) override { return CopyText(out, cap, "C:\\Special\\"); }
  bool SharedFileFolder(const char*, const char*, const char*, char* out, size_t cap) override {
    return folders_exist && CopyText(out, cap, "C:\\WINDOWS\\SYSTEM32\\");
  }
  LocalDate Today() override { return {2003, 12, 10}; }
};

}  // namespace tarnix
