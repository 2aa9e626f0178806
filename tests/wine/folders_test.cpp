// Path variables, destination types and the default folder rules against
// Wine's real folders, registry and INI files.
#include <cstdio>

#include "common/path_variables.h"
#include "engine/target_path.h"
#include "package/default_folder.h"
#include "package/file_list.h"
#include "package_writer/package_writer.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

namespace pw = package_writer;

std::string Expand(SetupState& s, const char* text) {
  char out[kPathCapacity];
  ExpandPathVariables(s, out, text, sizeof out);
  return out;
}

TEST_F(WineTest, PathVariablesAreWinesRealFolders) {
  CopyText(state.install_folder, sizeof state.install_folder, "C:\\Apps\\");
  CopyText(state.setup_path, sizeof state.setup_path, "Z:\\media\\disk\\setup.exe");
  EXPECT_EQ(Lower(Expand(state, "#Windows#")), "c:\\windows");
  EXPECT_EQ(Expand(state, "#Windows#"), WindowsDir());
  EXPECT_EQ(Expand(state, "#System#"), SystemDir());
  EXPECT_EQ(Expand(state, "#Program Files#"), ShellFolder(CSIDL_PROGRAM_FILES));
  EXPECT_EQ(Expand(state, "#CommonFiles#"), ShellFolder(CSIDL_PROGRAM_FILES_COMMON));
  EXPECT_EQ(Expand(state, "#MyDocuments#"), ShellFolder(CSIDL_PERSONAL));
  EXPECT_EQ(Expand(state, "#AppData#"), ShellFolder(CSIDL_APPDATA));
  EXPECT_EQ(Expand(state, "#InstallDir#\\x"), "C:\\Apps\\x");
  EXPECT_EQ(Expand(state, "#SourceDir#"), "Z:\\media\\disk");
  SYSTEMTIME t;
  GetLocalTime(&t);
  char date[16];
  std::snprintf(date, sizeof date, "%lu", t.wYear * 10000ul + t.wMonth * 100ul + t.wDay);
  EXPECT_EQ(Expand(state, "#Date#"), date);
  for (const char* v : {"#Windows#", "#System#", "#Program Files#", "#MyDocuments#", "#AppData#"})
    EXPECT_EQ(Expand(state, v).find('#'), std::string::npos) << v;
}

TEST_F(WineTest, EveryDestinationTypeResolves) {
  CopyText(state.install_folder, sizeof state.install_folder, "C:\\Apps\\");
  CopyText(state.setup_path, sizeof state.setup_path, "D:\\setup.exe");
  auto target = [&](uint32_t dest, uint32_t flags = 0) {
    pw::FileItemInput desc;
    desc.destination = dest;
    desc.flags = flags;
    desc.strings = {"sub\\f.dll", "", "", "", "", "", "", "", "", "#Windows#\\Data"};
    pw::Bytes b = pw::BuildFileItem(desc);
    ResolveTargetPath(state, FileItem(b.data(), static_cast<uint32_t>(b.size())));
    return std::string(state.target_path);
  };
  EXPECT_EQ(target(0), "C:\\Apps\\sub\\f.dll");
  EXPECT_EQ(target(1), WindowsDir() + "\\f.dll");
  EXPECT_EQ(Lower(target(2)), Lower(SystemDir() + "\\f.dll"));
  EXPECT_EQ(target(3), ShellFolder(CSIDL_FONTS) + "\\f.dll");
  EXPECT_EQ(target(4), "C:\\Apps\\f.dll");
  EXPECT_EQ(target(5), ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\f.dll");
  EXPECT_EQ(target(6), "C:\\Apps\\f.dll");
  EXPECT_EQ(target(7), "C:\\Apps\\f.dll");
  EXPECT_EQ(target(8), WindowsDir() + "\\Data\\f.dll");
  EXPECT_EQ(target(9), ShellFolder(CSIDL_PERSONAL) + "\\sub\\f.dll");
  EXPECT_EQ(target(10), ShellFolder(CSIDL_APPDATA) + "\\sub\\f.dll");
  EXPECT_EQ(target(12), "C:\\Apps\\f.dll");
  EXPECT_EQ(target(3, 0x100), "D:\\sub\\f.dll");
}

class DefaultFolderOnWine : public WineTest {
 protected:
  void SetUp() override {
    WineTest::SetUp();
    CreateDirectoryA("C:\\TarnixTest", nullptr);
    CreateDirectoryA("C:\\TarnixTest\\App", nullptr);
    WriteText("C:\\TarnixTest\\App\\Tool.exe", "MZ");
  }
  void TearDown() override {
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\TarnixTest");
    SetCurrentDirectoryA("C:\\");
  }
  std::string Compute(const pw::LanguageInput& desc) {
    pw::Bytes b = pw::BuildLanguageBlock(desc);
    state.install_folder[0] = '\0';
    ComputeDefaultFolder(state, ByteView{b.data(), b.size()});
    return state.install_folder;
  }
  static void SetValue(const char* text) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\TarnixTest", 0, nullptr, 0, KEY_WRITE,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(k, "InstallPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(strlen(text) + 1));
    RegCloseKey(k);
  }
};

TEST_F(DefaultFolderOnWine, RegistryValueWithParentMode) {
  SetValue("c:\\tarnixtest\\app\\tool.exe");
  pw::LanguageInput desc;
  desc.default_folder = "#parent#";
  desc.root_index = 1;
  desc.registry_key = "Software\\TarnixTest";
  desc.registry_value = "InstallPath";
  EXPECT_EQ(Compute(desc), "c:\\TarnixTest");  // the drive as the value wrote it

  desc.default_folder = "#Program Files#\\Fallback";
  SetValue("c:\\tarnixtest\\app");
  EXPECT_EQ(Compute(desc), "c:\\TarnixTest\\App");
  SetValue("C:\\TarnixTest\\Gone");
  EXPECT_EQ(Compute(desc), ShellFolder(CSIDL_PROGRAM_FILES) + "\\Fallback");
}

TEST_F(DefaultFolderOnWine, IniEntry) {
  WriteText("C:\\TarnixTest\\tool.ini", "[Setup]\r\nDir=c:\\TARNIXTEST\\app\r\n");
  pw::LanguageInput desc;
  desc.default_folder = "C:\\Default";
  desc.root_index = 1;
  desc.registry_key = "Software\\TarnixTest";  // no such key
  desc.ini_file = "C:\\TarnixTest\\tool.ini";
  desc.ini_section = "Setup";
  desc.ini_key = "Dir";
  EXPECT_EQ(Compute(desc), "c:\\TarnixTest\\App");
  desc.ini_key = "Missing";
  EXPECT_EQ(Compute(desc), "C:\\Default");
}

}  // namespace
}  // namespace tarnix::wine
