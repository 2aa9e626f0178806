#include "engine/file_list.h"

#include <cstring>

#include "actions/path_variables.h"
#include "engine/path_ops.h"
#include "package/language_texts.h"

namespace tarnix {

uint64_t FileItem::file_time(int t) const {
  uint32_t at = item::kHeadSize + (has_version_block() ? item::kVersionBlockSize : 0) + 8u * t;
  return view().U32Or0(at) | (static_cast<uint64_t>(view().U32Or0(at + 4)) << 32);
}

bool CheckFileList(ByteView list) {
  uint32_t count = 0;
  if (!list.U32(0, &count)) return false;
  size_t pos = 4;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0, flags = 0;
    if (!list.U32(pos + item::kRecordSize, &size) || !list.U32(pos + item::kFlags, &flags))
      return false;
    if (!list.Has(pos, size)) return false;
    FileItem probe(const_cast<uint8_t*>(list.data + pos), size);
    if (size < probe.strings_offset()) return false;
    pos += size;
  }
  return true;
}

FileItem FirstFileItem(SetupState& state) {
  if (state.current_items == nullptr || state.item_count == 0) return {};
  return FileItem(state.current_items, state.current_items_size);
}

FileItem NextFileItem(const FileItem& it) {
  uint32_t step = it.record_size();
  if (!it.valid() || step == 0 || step >= it.available()) return {};
  return FileItem(it.base() + step, it.available() - step);
}

const char* FileItemString(const FileItem& it, int index) {
  ByteView v = it.view();
  size_t pos = it.strings_offset();
  for (int i = 0; i < index; ++i) {
    ptrdiff_t n = v.TextLength(pos);
    if (n < 0) return kEmptyText;
    pos += static_cast<size_t>(n) + 1;
  }
  return v.TextLength(pos) < 0 ? kEmptyText : v.TextAt(pos);
}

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
  char* target = state.target_path;
  const size_t cap = sizeof state.target_path;
  const char* name = FileItemString(it, item::kName);
  CopyText(target, cap, state.install_folder);

  if (it.flags() & item::kOnSourceMedium) {
    CopyText(target, cap, state.setup_path);
    char* slash = LastBackslash(target);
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
