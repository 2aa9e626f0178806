// The roads of the relaunch that start nothing: whatever fails on the way
// leaves no copy behind in the temporary folder.
#include <set>
#include <string>

#include "package/package_loader.h"
#include "package_samples.h"
#include "run/relaunch_win32.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

namespace pw = package_writer;

std::set<std::string> CopiesInTemp() {
  char temp[MAX_PATH];
  GetTempPathA(sizeof temp, temp);
  std::set<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((std::string(temp) + "_inst*.exe").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.insert(found.cFileName);
  while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

class RelaunchTest : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    CreateDirectoryA("C:\\TarnixRelaunch", nullptr);
    WriteText("C:\\TarnixRelaunch\\plain.exe", std::string(5000, 'x'));
    ASSERT_TRUE(pw::WriteSetupFiles("C:\\TarnixRelaunch\\setup.exe",
                                    pw::Assemble(pw::FillerImage(2048), testing::BasicChunks(),
                                                 pw::Bytes(100, 3))));
    before = CopiesInTemp();
  }
  void TearDown() override { FreePackage(state); }
  void UseSetup(const char* path) { CopyText(state.setup_path, sizeof state.setup_path, path); }
  std::set<std::string> before;
};

TEST_F(RelaunchTest, NothingToCopyFromStartsNothingAndLeavesNoCopy) {
  for (const char* setup : {"C:\\TarnixRelaunch\\missing.exe", "C:\\TarnixRelaunch\\plain.exe"}) {
    UseSetup(setup);
    EXPECT_FALSE(RelaunchFromTempCopy(state, SW_SHOWNORMAL, false)) << setup;
    EXPECT_EQ(CopiesInTemp(), before) << setup;
  }
  // For the restart the length comes from the loaded Package; none is loaded.
  UseSetup("C:\\TarnixRelaunch\\setup.exe");
  EXPECT_FALSE(RelaunchFromTempCopy(state, SW_SHOWNORMAL, true));
  EXPECT_EQ(CopiesInTemp(), before);
}

TEST_F(RelaunchTest, WithEveryRunOnceNameUsedTheRestartRoadEndsWithoutACopy) {
  UseSetup("C:\\TarnixRelaunch\\setup.exe");
  ASSERT_TRUE(LoadPackage(state));
  state.install.run_once_counter = 100;
  EXPECT_TRUE(RelaunchFromTempCopy(state, SW_SHOWNORMAL, true));
  EXPECT_EQ(CopiesInTemp(), before);
  EXPECT_EQ(state.install.run_once_counter, 100);
}

}  // namespace
}  // namespace tarnix::wine
