#include <gtest/gtest.h>

#include "fake_host.h"
#include "package/default_folder.h"
#include "package_writer/package_writer.h"
#include "shift_jis.h"

namespace tarnix {
namespace {

namespace pw = package_writer;

class DefaultFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    s.host = &host;
    host.SetRegistry(2, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir",
                     "C:\\Program Files");
    desc.root_index = 2;
    desc.registry_key = "Software\\Tool";
    desc.registry_value = "Path";
  }
  std::string Compute() {
    pw::Bytes b = pw::BuildLanguageBlock(desc);
    ComputeDefaultFolder(s, ByteView{b.data(), b.size()});
    return s.install_folder;
  }
  void Exists(const std::string& path, const std::string& stored_name) {
    host.AddFolder(path);
    host.stored_names[testing::Upper(path)] = stored_name;
  }
  testing::FakeHost host;
  SetupState s;
  pw::LanguageInput desc;
};

TEST_F(DefaultFolder, TextOnlyIsExpanded) {
  desc.default_folder = "#Program Files#\\Tool";
  EXPECT_EQ(Compute(), "C:\\Program Files\\Tool");
}

TEST_F(DefaultFolder, ParentOfTheRegisteredProgram) {
  Exists("C:\\Apps", "Apps");
  Exists("C:\\Apps\\Tool", "Tool");
  desc.default_folder = "#PARENT#";
  host.SetRegistry(2, "Software\\Tool", "Path", "C:\\apps\\tool\\tool.exe");
  EXPECT_EQ(Compute(), "C:\\Apps");
  EXPECT_EQ(host.current_folder, "C:\\apps\\tool");  // the existence test moved it
}

TEST_F(DefaultFolder, RegisteredFolderWinsAndTakesTheStoredSpelling) {
  Exists("C:\\Apps", "Apps");
  Exists("C:\\Apps\\Tool", "Tool");
  desc.default_folder = "C:\\Default";
  host.SetRegistry(2, "Software\\Tool", "Path", "c:\\APPS\\tool\\");
  EXPECT_EQ(Compute(), "c:\\Apps\\Tool");
}

TEST_F(DefaultFolder, MissingRegisteredFolderKeepsTheText) {
  desc.default_folder = "C:\\Default";
  host.SetRegistry(2, "Software\\Tool", "Path", "C:\\Gone");
  EXPECT_EQ(Compute(), "C:\\Default");
  host.SetRegistry(2, "Software\\Tool", "Path", "C:\\Gone\\file.exe");
  EXPECT_EQ(Compute(), "C:\\Default");
}

TEST_F(DefaultFolder, IniEntryWhenTheRegistryHasNothing) {
  Exists("D:\\Ini", "Ini");
  desc.default_folder = "C:\\Default";
  desc.ini_file = "tool.ini";
  desc.ini_section = "Setup";
  desc.ini_key = "Dir";
  host.ini["tool.ini|Setup|Dir"] = "d:\\ini";
  EXPECT_EQ(Compute(), "d:\\Ini");  // the drive is kept as written
  desc.ini_key.reset();  // all three are needed
  EXPECT_EQ(Compute(), "C:\\Default");
}

TEST_F(DefaultFolder, AbsentTextKeepsThePreviousFolder) {
  CopyText(s.install_folder, sizeof s.install_folder, "E:\\Before");
  EXPECT_EQ(Compute(), "E:\\Before");
}

TEST_F(DefaultFolder, OtherRootIndexReadsTheCurrentUser) {
  Exists("C:\\User", "User");
  desc.root_index = 77;
  host.SetRegistry(1, "Software\\Tool", "Path", "C:\\User");
  EXPECT_EQ(Compute(), "C:\\User");
}

TEST(NormalizePathSpelling, OnlyWhenEveryComponentIsFound) {
  testing::FakeHost host;
  SetupState s;
  s.host = &host;
  host.stored_names["C:\\A"] = "Alpha";
  host.stored_names["C:\\ALPHA\\B"] = "beta";
  char p[kPathCapacity];
  CopyText(p, sizeof p, "C:\\a\\b\\");
  NormalizePathSpelling(s, p, sizeof p);
  EXPECT_STREQ(p, "C:\\Alpha\\beta");
  CopyText(p, sizeof p, "C:\\a\\b\\c");
  NormalizePathSpelling(s, p, sizeof p);
  EXPECT_STREQ(p, "C:\\a\\b\\c");
  CopyText(p, sizeof p, "C:\\");
  NormalizePathSpelling(s, p, sizeof p);
  EXPECT_STREQ(p, "C:\\");
}

// Shift-JIS: "\x95\x5C" is one folder name, not "\x95" and a separator.
TEST_F(DefaultFolder, DoubleByteNamesStayWhole) {
  testing::ShiftJisCodePage shift_jis;
  Exists("C:\\Apps", "Apps");
  Exists("C:\\Apps\\\x95\x5C", "\x95\x5C");
  Exists("C:\\Apps\\\x95\x5C\\Tool", "Tool");
  host.SetRegistry(2, "Software\\Tool", "Path", "c:\\apps\\\x95\x5C\\tool\\");
  EXPECT_EQ(Compute(), "c:\\Apps\\\x95\x5C\\Tool") << "each component takes its stored spelling";
  desc.default_folder = "#PARENT#";
  host.SetRegistry(2, "Software\\Tool", "Path", "C:\\Apps\\\x95\x5C\\tool.exe");
  EXPECT_EQ(Compute(), "C:\\Apps") << "the parent of the program's folder";
  host.registry.clear();
  host.SetRegistry(2, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir", "C:\\\x95\x5C");
  desc.default_folder = "#Program Files#\\Tool";
  EXPECT_EQ(Compute(), "C:\\\x95\x5C\\Tool") << "a path variable keeps its last character";
}

}  // namespace
}  // namespace tarnix
