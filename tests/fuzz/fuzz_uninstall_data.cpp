// The uninstaller's reader of its own file: the image headers, the sections
// and every record, then the paths made from the records. The whole file is
// outside input once it lies on a user's disk.
#include <cstdint>
#include <cstring>

#include "uninstall/give_back_records.h"
#include "uninstall/removal_paths.h"
#include "uninstall/uninstall_reader.h"
#include "uninstall/uninstall_texts.h"

using namespace tarnix;

namespace {
bool ShiftJisLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A component of nothing but dots ("..") moves up a folder.
bool HasDotsComponent(const char* path) {
  for (const char* p = path; *p;) {
    const char* end = std::strchr(p, '\\');
    size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
    if (n > 0 && std::strspn(p, ".") == n) return true;
    p += n + (end ? 1 : 0);
  }
  return false;
}

void WalkRecords(const UninstallData& parsed) {
  ShortcutRoot roots[] = {{"C:\\Menu\\Programs", true}, {"C:\\Desktop", false}};
  char path[260];
  for (int s = 0; s < parsed.section_count; ++s) {
    if (parsed.sections[s].id == uninstall::kPlaceSection) {
      PlaceRecord place = ReadPlace(parsed, parsed.sections[s]);
      IsPlacedFolder(place.install_folder);
      IsPlacedFile(place.uninstaller);
      continue;
    }
    if (parsed.sections[s].id == uninstall::kShortcutGiveBackSection) {
      // Section 4672: each link as a shortcut record, its bytes inside the section.
      ByteView body{parsed.file.data + parsed.sections[s].body, parsed.sections[s].size};
      LinkGiveBack r;
      int levels;
      for (size_t pos = 4; ReadLinkGiveBack(body, &pos, &r);) {
        if (r.bytes.data < body.data || r.bytes.data + r.bytes.size > body.data + body.size) __builtin_trap();
        PlanShortcut(r.link, roots, 2, path, sizeof path, &levels);
      }
      continue;
    }
    RecordIndex index;
    if (!index.Build(parsed, parsed.sections[s])) continue;
    for (uint32_t i = 0; i < index.count(); ++i) {
      switch (parsed.sections[s].id) {
        case uninstall::kFilesSection:
          if (ComposeRecordPath(index.File(i), "C:\\Tarnix\\", path, sizeof path) && HasDotsComponent(path))
            __builtin_trap();  // a record could lead out of its folder
          break;
        case uninstall::kShortcutSection: {
          int levels;
          PlanShortcut(index.Shortcut(i), roots, 2, path, sizeof path, &levels);
          break;
        }
        case uninstall::kRegistryKeysSection:
          IsRemovableKey(index.Key(i));
          break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static UninstallData parsed;
  if (ReadUninstallData(ByteView{data, size}, &parsed) != ReadStatus::kOk) return 0;
  char text[520];
  for (int t = 0; t < uninstall::kTextCount; ++t) {
    UninstallText(parsed, static_cast<uninstall::TextIndex>(t), nullptr, text, sizeof text);
    if (std::strlen(text) >= sizeof text) __builtin_trap();
  }
  char folder[260];
  InstallFolderFromOwnPath("C:\\Program Files\\Tarnix\\uninst.exe", parsed.own_path, folder, sizeof folder);
  // The copy an uninstaller keeps differs from its data only in marks.
  if (!SameDataApartFromMarks(ByteView{data, size}, parsed)) __builtin_trap();
  // Every record once as single-byte text and once as Shift-JIS, whose
  // second bytes may be backslashes.
  WalkRecords(parsed);
  SetLeadByteTest(ShiftJisLeadByte);
  WalkRecords(parsed);
  SetLeadByteTest(nullptr);
  return 0;
}
