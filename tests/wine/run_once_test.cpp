// RunOnce entries against Wine's real registry: an installation for the
// current user keeps its entry in the user's own RunOnce key.
#include <memory>
#include <string>

#include "actions/actions.h"
#include "package/package_format.h"
#include "package/package_loader.h"
#include "package_samples.h"
#include "wine_fixture.h"

namespace tarnix::wine {
namespace {

namespace pw = package_writer;

constexpr char kRunOnce[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";

// The data of the value, with the size Windows reports, or "" when absent.
std::string RunOnceValue(HKEY root, const char* name) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, kRunOnce, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) return "";
  char data[512] = {};
  DWORD size = sizeof data;
  LONG r = RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(data), &size);
  RegDeleteValueA(key, name);
  RegCloseKey(key);
  return r == ERROR_SUCCESS ? std::string(data, size) : "";
}

TEST_F(WineTest, TheRunOnceEntryGoesWhereTheInstallationBelongs) {
  const struct {
    uint32_t second_flags;
    HKEY root, other;
  } cases[] = {{0, HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER},
               {language::kPerUserInstallation, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}};
  CreateDirectoryA("C:\\TarnixRunOnce", nullptr);
  for (const auto& c : cases) {
    pw::LanguageInput l = testing::BasicLanguage();
    l.second_flags = c.second_flags;
    std::vector<pw::Chunk> chunks = testing::BasicChunks();
    for (pw::Chunk& chunk : chunks)
      if (chunk.id == 5182) chunk.content = pw::BuildLanguageBlock(l);
    ASSERT_TRUE(pw::WriteSetupFiles("C:\\TarnixRunOnce\\setup.exe",
                                    pw::Assemble(pw::FillerImage(2048), chunks, pw::Bytes(100, 3))));
    auto owner = std::make_unique<SetupState>();
    SetupState& s = *owner;
    s.host = &host;
    GetFullPathNameA("C:\\TarnixRunOnce\\setup.exe", sizeof s.setup_path, s.setup_path, nullptr);
    ASSERT_TRUE(LoadPackage(s));
    SelectLanguage(s, 0);
    const char command[] = "\"C:\\windows\\system32\\regsvr32.exe\" /s \"C:\\App\\server.dll\"";
    EXPECT_TRUE(AddRunOnceEntry(s, command)) << c.second_flags;
    // The size counts the terminating zero.
    EXPECT_EQ(RunOnceValue(c.root, "VorlLaunch000"), std::string(command, sizeof command)) << c.second_flags;
    EXPECT_EQ(RunOnceValue(c.other, "VorlLaunch000"), "") << c.second_flags;
    FreePackage(s);
  }
  DeleteFileA("C:\\TarnixRunOnce\\setup.exe");
  RemoveDirectoryA("C:\\TarnixRunOnce");
}

}  // namespace
}  // namespace tarnix::wine
