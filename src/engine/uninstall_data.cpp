#include "engine/uninstall_data.h"

#include <cstring>

#include "common/byte_reader.h"
#include "common/path_names.h"
#include "common/text.h"

namespace tarnix {

int WriteCountedString(FileHandle file, const char* text) {
  size_t n = std::strlen(text);
  if (n > 0xFFFF) n = 0xFFFF;
  uint8_t length[2];
  PutU16(length, static_cast<uint16_t>(n));
  int r = WriteExact(file, length, 2);
  if (r == 0 && n > 0) r = WriteExact(file, text, n);
  return r;
}

int WriteSectionHead(FileHandle file, uint16_t id, uint16_t flags, uint32_t length) {
  uint8_t head[uninstall::kSectionHeadSize];
  PutU16(head, id);
  PutU16(head + 2, flags);
  PutU32(head + 4, length);
  return WriteExact(file, head, sizeof head);
}

int WritePlaceSection(FileHandle file, const char* install_folder, const char* uninstaller_path) {
  size_t body = 4 + std::strlen(install_folder) + std::strlen(uninstaller_path);
  int r = WriteSectionHead(file, uninstall::kPlaceSection, 0, static_cast<uint32_t>(body));
  if (r == 0) r = WriteCountedString(file, install_folder);
  if (r == 0) r = WriteCountedString(file, uninstaller_path);
  return r;
}

bool IsCompleteUninstallFile(const char* path) {
  UniqueFile file(OpenExistingFile(path, OpenMode::kRead));
  if (!file.valid()) return false;
  uint8_t tail[8];
  if (SeekFromEnd(file.get(), -8) < 0 || ReadExact(file.get(), tail, sizeof tail) != 0) return false;
  uint16_t id = static_cast<uint16_t>(tail[0] | (tail[1] << 8));
  uint16_t flags = static_cast<uint16_t>(tail[2] | (tail[3] << 8));
  return id == uninstall::kEndMarker && (flags & uninstall::kCompleteFlag) != 0;
}

void SplitRecordPath(const char* target, const char* install_folder, char* folder,
                     size_t folder_capacity, const char** name) {
  size_t base = std::strlen(install_folder);
  if (base > 0 && EqualsNoCaseN(target, install_folder, base) && std::strlen(target) >= base) {
    const char* rest = target + base;
    const char* slash = LastSeparator(rest);
    CopyText(folder, folder_capacity, ".");
    if (slash == nullptr) {
      *name = rest;
    } else {
      AppendText(folder, folder_capacity, "\\");
      size_t used = std::strlen(folder);
      CopyTextN(folder + used, folder_capacity - used, rest, static_cast<size_t>(slash - rest));
      *name = slash + 1;
    }
    return;
  }
  const char* slash = LastSeparator(target);
  if (slash == nullptr) {
    CopyText(folder, folder_capacity, "");
    *name = target;
    return;
  }
  CopyTextN(folder, folder_capacity, target, static_cast<size_t>(slash - target));
  *name = slash + 1;
}

}  // namespace tarnix
