// The rollback against Wine's real registry and files: what it takes back
// must leave everything other programs put there as it was.
#include <string>
#include <vector>

#include "engine/installation.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

constexpr wchar_t kSessionManager[] = L"System\\CurrentControlSet\\Control\\Session Manager";
constexpr wchar_t kPending[] = L"PendingFileRenameOperations";

std::wstring ReadPending() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return L"";
  DWORD type = 0, size = 0;
  std::wstring value;
  if (RegQueryValueExW(key, kPending, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && size > 0) {
    std::vector<BYTE> bytes(size);
    if (RegQueryValueExW(key, kPending, nullptr, &type, bytes.data(), &size) == ERROR_SUCCESS)
      for (DWORD i = 0; i + 1 < size; i += 2) value += static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
  }
  RegCloseKey(key);
  return value;
}

void WritePending(const std::wstring& value) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSessionManager, 0, KEY_SET_VALUE, &key), ERROR_SUCCESS);
  std::vector<BYTE> bytes;
  for (wchar_t c : value) {
    bytes.push_back(static_cast<BYTE>(c));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  EXPECT_EQ(RegSetValueExW(key, kPending, 0, REG_MULTI_SZ, bytes.data(), static_cast<DWORD>(bytes.size())),
            ERROR_SUCCESS);
  RegCloseKey(key);
}

// Another program's replacement names files that the ANSI code page cannot
// spell; taking the installation's own pair out must keep them intact.
TEST_F(WineTest, WithdrawnRestartReplacementKeepsOtherProgramsEntries) {
  static constexpr wchar_t kOther[] = L"\\??\\C:\\\x4E2D\x6587\\new.dll\0!\\??\\C:\\\x4E2D\x6587\\old.dll\0";
  const std::wstring other(kOther, sizeof kOther / sizeof kOther[0]);
  WritePending(other);
  CreateDirectoryA("C:\\rollback_pending", nullptr);
  WriteText("C:\\rollback_pending\\a.$$A", "new");
  state.nt = true;
  ASSERT_TRUE(ReplaceAtRestart(state, "C:\\rollback_pending\\a.dll", "C:\\rollback_pending\\a.$$A"));
  ASSERT_NE(ReadPending(), other);
  InstallFollowUps none{};
  EXPECT_TRUE(UndoJournal(state, none, ""));
  EXPECT_TRUE(ReadPending() == other) << "the other program's entries changed";
  EXPECT_EQ(GetFileAttributesA("C:\\rollback_pending\\a.$$A"), INVALID_FILE_ATTRIBUTES);
  RemoveDirectoryA("C:\\rollback_pending");
}

std::string ShortPath(const char* path) {
  char out[MAX_PATH];
  DWORD n = GetShortPathNameA(path, out, sizeof out);
  return n > 0 && n < sizeof out ? std::string(out, n) : std::string(path);
}

std::string ReadWhole(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "";
  std::string text(GetFileSize(h, nullptr), '\0');
  DWORD got = 0;
  ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &got, nullptr);
  CloseHandle(h);
  return text.substr(0, got);
}

// On the Windows 95 family another program may already wait to replace the
// same shared file at the restart (WININIT.INI lines may repeat a key). The
// run adds its own line, and the rollback takes out that line alone.
TEST_F(WineTest, WininitReplacementKeepsAnotherProgramsLineForTheSameFile) {
  CreateDirectoryA("C:\\ren9x", nullptr);
  WriteText("C:\\ren9x\\shared.dll", "in use");
  WriteText("C:\\ren9x\\theirs.tmp", "theirs");
  WriteText("C:\\ren9x\\shared.$$A", "ours");
  const std::string ini = WindowsDir() + "\\WININIT.INI";
  const std::string theirs = "[Rename]\r\nNUL=C:\\OLD.TMP\r\n" + ShortPath("C:\\ren9x\\shared.dll") + "=" +
                             ShortPath("C:\\ren9x\\theirs.tmp") + "\r\n";
  WriteText(ini, theirs);
  state.nt = false;
  ASSERT_TRUE(ReplaceAtRestart(state, "C:\\ren9x\\shared.dll", "C:\\ren9x\\shared.$$A"));
  const std::string scheduled = ReadWhole(ini);
  EXPECT_NE(scheduled.find(theirs), std::string::npos) << scheduled;
  EXPECT_NE(scheduled.find(ShortPath("C:\\ren9x\\shared.$$A")), std::string::npos) << scheduled;
  InstallFollowUps none{};
  EXPECT_TRUE(UndoJournal(state, none, ""));
  EXPECT_EQ(ReadWhole(ini), theirs);
  EXPECT_EQ(GetFileAttributesA("C:\\ren9x\\shared.$$A"), INVALID_FILE_ATTRIBUTES);
  DeleteFileA(ini.c_str());
  DeleteFileA("C:\\ren9x\\shared.dll");
  DeleteFileA("C:\\ren9x\\theirs.tmp");
  RemoveDirectoryA("C:\\ren9x");
}

}  // namespace
}  // namespace tarnix::wine
