// The uninstaller's removal steps against Wine's real files and registry:
// what cannot be looked at or opened is not taken for gone.
#include <string>

#include "uninstall/removal_win32.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

constexpr char kFolder[] = "C:\\removal_steps";

TEST_F(WineTest, RemovingAFileCountsOnlyWhatIsNotThereAsGone) {
  CreateDirectoryA(kFolder, nullptr);
  const std::string f = kFolder;
  WriteText(f + "\\there.txt", "x");
  WriteText(f + "\\read_only.txt", "x");
  SetFileAttributesA((f + "\\read_only.txt").c_str(), FILE_ATTRIBUTE_READONLY);
  CreateDirectoryA((f + "\\folder.txt").c_str(), nullptr);
  struct Case {
    std::string path;
    bool removed;
  };
  const Case cases[] = {
      {f + "\\there.txt", true},
      {f + "\\read_only.txt", true},
      {f + "\\missing.txt", true},
      {f + "\\no_folder\\missing.txt", true},
      {f + "\\folder.txt", false},  // a folder in the file's place
      {f + "\\bad?name.txt", false},  // a name that cannot be looked up
      {f + "\\bad\"folder\\file.txt", false},
  };
  RemovalContext c;
  c.state = &state;
  for (const Case& k : cases) {
    EXPECT_EQ(RemoveFileNowOrAtRestart(c, k.path.c_str()), k.removed) << k.path;
    if (k.removed) EXPECT_EQ(GetFileAttributesA(k.path.c_str()), INVALID_FILE_ATTRIBUTES) << k.path;
  }
  EXPECT_FALSE(c.restart_pending);
  RemoveDirectoryA((f + "\\folder.txt").c_str());
  EXPECT_TRUE(RemoveDirectoryA(kFolder));
}

}  // namespace
}  // namespace tarnix::wine
