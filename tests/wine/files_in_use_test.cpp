// Putting a decoded file in place over an existing one that another program
// holds open, then rolling the run back: the old file, its content and its
// attributes must come back whatever the outcome was.
#include <string>

#include "engine/installation.h"
#include "package_writer/package_writer.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

namespace pw = package_writer;

constexpr char kFolder[] = "C:\\in_use";
constexpr char kTarget[] = "C:\\in_use\\t.dll";
constexpr char kTemporary[] = "C:\\in_use\\t.$$A";

std::string ReadText(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "(missing)";
  char buffer[64];
  DWORD got = 0;
  ReadFile(h, buffer, sizeof buffer, &got, nullptr);
  CloseHandle(h);
  return std::string(buffer, got);
}

TEST_F(WineTest, AFileHeldOpenComesBackAsItWasAfterARollback) {
  struct Case {
    const char* what;
    DWORD share;  // of the other program's handle
    bool read_only;
    const char* content;  // of the new file
  } cases[] = {
      {"in use, the same content", FILE_SHARE_READ, false, "old"},
      {"read-only and in use, the same content", FILE_SHARE_READ, true, "old"},
      {"read-only and in use, new content", FILE_SHARE_READ, true, "new"},
      {"open with delete sharing", FILE_SHARE_READ | FILE_SHARE_DELETE, false, "new"},
      {"read-only, open with delete sharing", FILE_SHARE_READ | FILE_SHARE_DELETE, true, "new"},
  };
  state.nt = true;
  CopyText(state.target_path, sizeof state.target_path, kTarget);
  for (const Case& c : cases) {
    CreateDirectoryA(kFolder, nullptr);
    WriteText(kTarget, "old");
    if (c.read_only) SetFileAttributesA(kTarget, FILE_ATTRIBUTE_READONLY);
    WriteText(kTemporary, c.content);
    pw::FileItemInput desc;
    desc.size = 3;
    desc.strings = {"t.dll"};
    pw::Bytes b = pw::BuildFileItem(desc);
    FileItem it(b.data(), static_cast<uint32_t>(b.size()));
    HANDLE other = CreateFileA(kTarget, GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE) << c.what;
    PutFileInPlace(state, it, kTemporary);
    CloseHandle(other);
    InstallFollowUps none{};
    UndoJournal(state, none, "");
    DeleteFileA(kTemporary);
    EXPECT_EQ(ReadText(kTarget), "old") << c.what << ", outcome " << it.status();
    DWORD a = GetFileAttributesA(kTarget);
    EXPECT_EQ(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY) != 0, c.read_only)
        << c.what << ", outcome " << it.status();
    SetFileAttributesA(kTarget, FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(kTarget);
    RemoveDirectoryA(kFolder);
  }
}

}  // namespace
}  // namespace tarnix::wine
