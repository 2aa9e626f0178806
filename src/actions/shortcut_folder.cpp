#include "actions/shortcut_folder.h"

#include "common/path_variables.h"
#include "package/file_list.h"
#include "package/package_format.h"
#include "package/package_loader.h"

namespace tarnix {

namespace {

struct CommonFolder {
  unsigned char own, common;
};
constexpr CommonFolder kCommonFolders[] = {
    {csidl::kPrograms, csidl::kCommonPrograms},
    {csidl::kStartMenu, csidl::kCommonStartMenu},
    {csidl::kStartup, csidl::kCommonStartup},
    {csidl::kDesktopDirectory, csidl::kCommonDesktopDirectory},
};

}  // namespace

bool GetShortcutFolderPath(SetupState& state, char* buffer, int csidl_number) {
  // Windows 95, 98 and Me run the setup as the user who started it, and not
  // every one of them has common folders: there the user's folder serves.
  if ((LanguageSecondFlags(state) & language::kAllUsersShortcuts) && (state.platform_bit & item::kNtPlatforms) &&
      !state.install.own_shortcut_folders)
    for (const CommonFolder& f : kCommonFolders)
      if (f.own == csidl_number && GetSpecialFolderPath(state, buffer, f.common)) return true;
  return GetSpecialFolderPath(state, buffer, csidl_number);
}

}  // namespace tarnix
