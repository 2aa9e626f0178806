#include "package/file_list.h"

#include <cstring>

#include "common/path_names.h"
#include "common/text.h"
#include "package/language_texts.h"

namespace tarnix {

namespace {

// Plain names separated by backslashes, with one trailing backslash when it
// may have one.
bool IsPlainPath(const char* text, size_t n, bool trailing) {
  if (trailing && EndsWithSeparator(text, n)) --n;
  return ArePlainComponents(text, n) && !HoldsDeviceName(text, n);
}

bool IsMenuFolder(const char* folder, size_t n) {
  constexpr const char* kNamed[] = {"#Start Menu#", "#Startup#", "#Desktop#", "#Group#"};
  if (n == 0) return true;
  for (const char* named : kNamed)
    if (std::strlen(named) == n && EqualsNoCaseN(folder, named, n)) return true;
  constexpr size_t kGroup = 8;  // #Group# and its backslash
  if (n > kGroup && EqualsNoCaseN(folder, "#Group#\\", kGroup)) {
    folder += kGroup;
    n -= kGroup;
  }
  return IsPlainPath(folder, n, false);
}

bool AreMenuFolders(const char* list) {
  for (;;) {
    const char* end = std::strchr(list, ';');
    size_t n = end ? static_cast<size_t>(end - list) : std::strlen(list);
    if (!IsMenuFolder(list, n)) return false;
    if (!end) return true;
    list = end + 1;
  }
}

// A drive ("C:") or one path variable ("#Windows#"), then plain names.
bool IsCustomFolder(const char* text) {
  size_t n = std::strlen(text);
  size_t first = NextSeparator(text, 0, n);
  char letter = static_cast<char>(text[0] | 0x20);
  bool drive = first == 2 && letter >= 'a' && letter <= 'z' && text[1] == ':';
  bool variable = first >= 3 && text[0] == '#' && text[first - 1] == '#' &&
                  std::memchr(text + 1, '#', first - 2) == nullptr && IsPlainName(text, first);
  if (!drive && !variable) return false;
  return first + 1 >= n || IsPlainPath(text + first + 1, n - first - 1, true);
}

// Where the item is written below the install folder ("bin\\a.dll"), as
// ResolveTargetPath places it; empty when it goes elsewhere.
void PlaceInInstallFolder(const FileItem& it, char* out) {
  constexpr uint32_t kElsewhere = 1u << kDestWindows | 1u << kDestShared | 1u << kDestFonts |
                                  1u << kDestDesktop | 1u << kDestMyDocuments | 1u << kDestAppData;
  const char* name = FileItemString(it, item::kName);
  uint32_t d = it.destination();
  out[0] = '\0';
  if ((it.flags() & (item::kFolderItem | item::kOnSourceMedium)) || (d < 11 && (kElsewhere >> d & 1))) return;
  if (d == kDestCustom) {
    const char* folder = FileItemString(it, item::kCustomFolder);
    constexpr size_t kVariable = 12;  // #InstallDir#
    if (!EqualsNoCaseN(folder, "#InstallDir#", kVariable)) return;
    folder += kVariable;
    if (*folder == '\\') ++folder;
    CopyText(out, kPathCapacity, folder);
    if (*folder && !EndsWithSeparator(folder, std::strlen(folder))) AppendText(out, kPathCapacity, "\\");
  }
  AppendText(out, kPathCapacity, d == kDestInstallFolder ? name : NamePart(name));
}

}  // namespace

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

int RefusedItemString(const FileItem& it) {
  const char* name = FileItemString(it, item::kName);
  if (!IsPlainPath(name, std::strlen(name), (it.flags() & item::kFolderItem) != 0)) return item::kName;
  if (!AreMenuFolders(FileItemString(it, item::kMenuFolders))) return item::kMenuFolders;
  constexpr int kLinkNames[] = {item::kMenuLinkName, item::kDesktopLinkName};
  for (int link : kLinkNames) {
    const char* text = FileItemString(it, link);
    size_t n = std::strlen(text);
    if (n > 0 && (!IsPlainName(text, n) || HoldsDeviceName(text, n))) return link;
  }
  if (it.destination() == kDestCustom && !IsCustomFolder(FileItemString(it, item::kCustomFolder)))
    return item::kCustomFolder;
  return -1;
}

long FirstRefusedItem(ByteView list, FileItem* record, int* string) {
  if (list.size < 4) return -1;
  uint32_t count = GetU32(list.data);
  FileItem it(const_cast<uint8_t*>(list.data) + 4, list.size - 4);
  // A file after the uninstaller at its place (names without case, as the
  // system's) would replace it, and nothing would remove the product.
  char uninstaller[kPathCapacity] = {}, place[kPathCapacity];
  for (uint32_t i = 0; i < count && it.valid(); ++i, it = NextFileItem(it)) {
    *string = RefusedItemString(it);
    PlaceInInstallFolder(it, it.status() & item::kUninstallerItem ? uninstaller : place);
    if (*string < 0 && !(it.status() & item::kUninstallerItem) && *uninstaller && EqualsNoCase(place, uninstaller))
      *string = item::kName;
    if (*string >= 0) {
      *record = it;
      return static_cast<long>(i);
    }
  }
  return -1;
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

}  // namespace tarnix
