#include "engine/target_path.h"

#include "common/path_names.h"
#include "common/path_variables.h"
#include "common/text.h"
#include "engine/path_ops.h"

namespace tarnix {

namespace {

// The folder VerFindFileA recommends for a shared file, else the system folder.
void SharedFolder(SetupState& state, const char* name, char* buffer) {
  Host* host = state.host;
  RemoveTrailingBackslash(buffer);
  char windows[kPathCapacity] = {};
  char found[kPathCapacity] = {};
  if (host) host->WindowsFolder(windows, sizeof windows);
  if (host && host->SharedFileFolder(name, windows, buffer, found, sizeof found) && found[0] != '\0') {
    CopyText(buffer, kPathCapacity, found);
    return;
  }
  buffer[0] = '\0';
  if (host) host->SystemFolder(buffer, kPathCapacity);
}

}  // namespace

void ResolveTargetPath(SetupState& state, const FileItem& it) {
  ResolveTargetPath(state, it, state.target_path, sizeof state.target_path);
}

void ResolveTargetPath(SetupState& state, const FileItem& it, char* target, size_t cap) {
  const char* name = FileItemString(it, item::kName);
  CopyText(target, cap, state.install_folder);

  if (it.flags() & item::kOnSourceMedium) {
    CopyText(target, cap, state.setup_path);
    char* slash = LastSeparator(target);
    char* at = slash ? slash + 1 : target;
    CopyText(at, cap - static_cast<size_t>(at - target), name);
    return;
  }

  const char* name_part = NamePart(name);
  bool whole_string = false;
  Host* host = state.host;
  switch (it.destination()) {
    case kDestInstallFolder:
      whole_string = true;
      break;
    case kDestWindows:
      target[0] = '\0';
      if (host) host->WindowsFolder(target, kPathCapacity);
      break;
    case kDestShared:
      SharedFolder(state, name_part, target);
      break;
    case kDestFonts:
      GetSpecialFolderPath(state, target, csidl::kFonts);
      break;
    case kDestDesktop:
      GetSpecialFolderPath(state, target, csidl::kDesktopDirectory);
      break;
    case kDestCustom:
      CopyText(target, kPathCapacity, FileItemString(it, item::kCustomFolder));
      ExpandPathVariables(state, target, target, kPathCapacity);
      break;
    case kDestMyDocuments:
      GetSpecialFolderPath(state, target, csidl::kPersonal);
      whole_string = true;
      break;
    case kDestAppData:
      GetSpecialFolderPath(state, target, csidl::kAppData);
      whole_string = true;
      break;
    default:  // 4, 6, 7 and above 10: the install folder
      break;
  }
  AddTrailingBackslash(target, cap);
  AppendText(target, cap, whole_string ? name : name_part);
}

}  // namespace tarnix
