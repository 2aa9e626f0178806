// Shared helpers of the Wine tests: a SetupState on the real Win32 host and
// independent ways of asking Windows for the same facts.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "common/setup_state.h"
#include "common/win32_host.h"

namespace tarnix::wine {

inline std::string ShellFolder(int csidl) {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, 0, path))) return "";
  return path;
}

inline std::string WindowsDir() {
  char p[MAX_PATH];
  GetWindowsDirectoryA(p, MAX_PATH);
  return p;
}

inline std::string SystemDir() {
  char p[MAX_PATH];
  GetSystemDirectoryA(p, MAX_PATH);
  return p;
}

inline std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

inline void WriteText(const std::string& path, const std::string& text) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
  DWORD put = 0;
  WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &put, nullptr);
  CloseHandle(h);
}

class WineTest : public ::testing::Test {
 protected:
  void SetUp() override { state.host = &host; }
  Win32Host host;
  SetupState state;
};

}  // namespace tarnix::wine
