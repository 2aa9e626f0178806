#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/path_variables.h"
#include "fake_host.h"

namespace tarnix {
namespace {

using testing::FakeHost;

class PathVariables : public ::testing::Test {
 protected:
  void SetUp() override {
    state.host = &host;
    host.SetRegistry(2, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                     "C:\\Program Files\\");
    host.special[5] = "C:\\My Documents";
    host.special[26] = "C:\\WINDOWS\\Application Data";
    CopyText(state.install_folder, sizeof state.install_folder, "C:\\Apps\\");
    CopyText(state.setup_path, sizeof state.setup_path, "D:\\disk1\\setup.exe");
  }
  std::string Expand(const char* text) {
    char out[kPathCapacity];
    int n = ExpandPathVariables(state, out, text, sizeof out);
    EXPECT_EQ(static_cast<size_t>(n), std::strlen(out));
    return out;
  }
  FakeHost host;
  SetupState state;
};

TEST_F(PathVariables, Table) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"#windows#\\Fonts", "C:\\WINDOWS\\Fonts"},
      {"#System#", "C:\\WINDOWS\\SYSTEM"},
      {"abc#def", "abc#def"},
      {"#Foo#bar", "bar"},
      {"x#Date#y", "x20031210y"},
      {"a#b#c#Windows#", "acC:\\WINDOWS"},
      {"a#b#c#Windows#d#", "acC:\\WINDOWSd#"},
      {"#InstallDir#\\Sub", "C:\\Apps\\Sub"},
      {"#Program Files#\\X", "C:\\Program Files\\X"},
      {"#CommonFiles#", "C:\\Program Files\\Common Files"},
      {"#MyDocuments#\\a", "C:\\My Documents\\a"},
      {"#AppData#", "C:\\WINDOWS\\Application Data"},
      {"#SourceDir#\\extra", "D:\\disk1\\extra"},
      {"", ""},
      {"##", ""},
      // '#' itself, where a pair of them would make a name.
      {"C#Hash# and F#Hash#", "C# and F#"},
      {"--fg=#hash#fff --bg=#HASH#000", "--fg=#fff --bg=#000"},
      {"#Hash#Windows#Hash#", "#Windows#"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.in), c.out) << c.in;
}

TEST_F(PathVariables, DriveRootKeepsItsBackslash) {
  CopyText(state.install_folder, sizeof state.install_folder, "C:\\");
  EXPECT_EQ(Expand("#InstallDir#\\Sub"), "C:\\\\Sub");
}

TEST_F(PathVariables, MissingValuesKeepTheName) {
  host.registry.clear();
  host.special.clear();
  EXPECT_EQ(Expand("#Program Files#\\X"), "#Program Files#\\X");
  EXPECT_EQ(Expand("#CommonFiles#"), "#CommonFiles#");
  EXPECT_EQ(Expand("#MyDocuments#"), "#MyDocuments#");
  host.SetRegistry(2, "Software\\Microsoft\\Windows\\CurrentVersion", "CommonFilesDir", "E:\\CF#x#");
  EXPECT_EQ(Expand("#CommonFiles#"), "E:\\CF#x#");  // values are not scanned again
}

TEST_F(PathVariables, MeasureCutAndInPlace) {
  const char* text = "#Windows#\\abcdefghi";  // 20 characters once expanded
  EXPECT_EQ(ExpandPathVariables(state, nullptr, text, 65500), 20);
  char small[5] = {'x', 'x', 'x', 'x', 'x'};
  EXPECT_EQ(ExpandPathVariables(state, small, text, 0), 20);
  EXPECT_EQ(small[0], 'x');
  EXPECT_EQ(ExpandPathVariables(state, small, text, sizeof small), 20);
  EXPECT_STREQ(small, "C:\\W");

  char buf[kPathCapacity];
  CopyText(buf, sizeof buf, "#InstallDir#x#Windows#");
  EXPECT_EQ(ExpandPathVariables(state, buf, buf, sizeof buf), 18);
  EXPECT_STREQ(buf, "C:\\AppsxC:\\WINDOWS");
}

TEST_F(PathVariables, HugeExpansionStaysInsideTheWorkBuffer) {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "#Program Files#";
  int n = ExpandPathVariables(state, nullptr, text.c_str(), 65500);
  EXPECT_EQ(n, static_cast<int>(kExpansionWorkSize - 1));
}

}  // namespace
}  // namespace tarnix
