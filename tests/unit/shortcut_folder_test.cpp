#include <gtest/gtest.h>

#include <string>

#include "actions/shortcut_folder.h"
#include "fake_host.h"
#include "package/package_format.h"

namespace tarnix {
namespace {

// Which folder a shortcut goes to, by the Package's setting, the system and
// what the shell has.
TEST(ShortcutFolder, CommonFolderOnlyWhenAskedForOnNt) {
  constexpr uint32_t kNt4 = 0x10000, kXp = 0x40000, kWin98 = 0x4000;
  struct Case {
    const char* name;
    bool all_users;
    uint32_t platform;
    bool shell_has_common;
    int csidl;
    const char* folder;
    bool common_unwritable = false;  // a shortcut there failed before
  } cases[] = {
      {"as before without the setting", false, kXp, true, 2, "C:\\Own\\Programs"},
      {"all users' Programs", true, kXp, true, 2, "C:\\All\\Programs"},
      {"all users' desktop", true, kNt4, true, 16, "C:\\All\\Desktop"},
      {"all users' Start menu", true, kXp, true, 11, "C:\\All\\Start Menu"},
      {"all users' Startup", true, kXp, true, 7, "C:\\All\\Startup"},
      {"the user's on Windows 98", true, kWin98, true, 2, "C:\\Own\\Programs"},
      {"the user's when the shell has no common folder", true, kXp, false, 16, "C:\\Own\\Desktop"},
      {"another folder stays the user's", true, kXp, true, 5, "C:\\Own\\Documents"},
      {"the user's after the common folders failed", true, kXp, true, 16, "C:\\Own\\Desktop", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakeHost host;
    host.special = {{2, "C:\\Own\\Programs"}, {5, "C:\\Own\\Documents"}, {7, "C:\\Own\\Startup"},
                    {11, "C:\\Own\\Start Menu"}, {16, "C:\\Own\\Desktop"}};
    if (c.shell_has_common)
      host.special.insert({{22, "C:\\All\\Start Menu"}, {23, "C:\\All\\Programs"}, {24, "C:\\All\\Startup"},
                           {25, "C:\\All\\Desktop"}, {46, "C:\\All\\Documents"}});
    uint8_t block[language::kHeadSize] = {};
    if (c.all_users) block[language::kSecondFlags + 2] = 0x02;  // 0x00020000
    SetupState state;
    state.host = &host;
    state.platform_bit = c.platform;
    state.current_block = block;
    state.current_block_size = sizeof block;
    state.install.own_shortcut_folders = c.common_unwritable;
    char folder[kPathCapacity] = {};
    ASSERT_TRUE(GetShortcutFolderPath(state, folder, c.csidl));
    EXPECT_EQ(std::string(folder), c.folder);
  }
}

}  // namespace
}  // namespace tarnix
