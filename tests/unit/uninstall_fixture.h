// Uninstaller files for tests: a minimal PE image followed by uninstall data
// from the package writer and sections built here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "package_writer/package_writer.h"
#include "package_writer/uninstall_section.h"

namespace tarnix {
namespace fixture {

namespace pw = package_writer;

constexpr size_t kImageSize = 0x400;

// Headers in the first 0x200 bytes, one section of raw data after them.
inline pw::Bytes MinimalImage() {
  pw::Bytes b(kImageSize, 0);
  b[0] = 'M';
  b[1] = 'Z';
  pw::Set32(b, 0x3C, 0x40);
  b[0x40] = 'P';
  b[0x41] = 'E';
  b[0x46] = 1;     // one section
  b[0x54] = 0xE0;  // optional header size
  pw::Set32(b, 0x58 + 60, 0x200);  // SizeOfHeaders
  size_t section = 0x58 + 0xE0;
  pw::Set32(b, section + 16, 0x200);  // raw size
  pw::Set32(b, section + 20, 0x200);  // raw pointer
  return b;
}

inline void PutCounted(pw::Bytes& b, const std::string& s) {
  pw::Put16(b, static_cast<uint16_t>(s.size()));
  b.insert(b.end(), s.begin(), s.end());
}

inline pw::Bytes Section(uint16_t id, const pw::Bytes& body, uint16_t flags = 0) {
  pw::Bytes b;
  pw::Put16(b, id);
  pw::Put16(b, flags);
  pw::Put32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

struct File {
  std::string folder, name;
  uint8_t options;
};
inline pw::Bytes FilesSection(const std::vector<File>& files) {
  pw::Bytes body;
  pw::Put32(body, static_cast<uint32_t>(files.size()));
  for (const File& f : files) {
    PutCounted(body, f.folder);
    PutCounted(body, f.name);
    body.push_back(f.options);
  }
  return Section(4661, body);
}

// Where the installation put its files and its uninstaller.
inline pw::Bytes PlaceSection(const std::string& install_folder, const std::string& uninstaller) {
  pw::Bytes body;
  PutCounted(body, install_folder);
  PutCounted(body, uninstaller);
  return Section(4664, body);
}

inline pw::Bytes ShortcutSection(uint8_t depth, const std::string& folder, const std::string& name) {
  pw::Bytes body;
  pw::Put32(body, 1);
  body.push_back(depth);
  PutCounted(body, folder);
  PutCounted(body, name);
  return Section(4662, body);
}

inline pw::Bytes KeySection(uint32_t root, const std::string& path) {
  pw::Bytes body;
  pw::Put32(body, 1);
  pw::Put32(body, root);
  PutCounted(body, path);
  return Section(4663, body);
}

inline pw::UninstallSectionInput SampleSection() {
  pw::UninstallSectionInput texts_and_options;
  texts_and_options.own_path = "uninst.exe";
  texts_and_options.texts = {"Tarnix Test", "", "Weg mit %s?"};
  return texts_and_options;
}

// Image, section 4660, the given sections and a complete end marker.
inline pw::Bytes UninstallFile(const std::vector<pw::Bytes>& sections,
                               const pw::UninstallSectionInput& texts_and_options = SampleSection()) {
  pw::Bytes b = MinimalImage();
  pw::Bytes own = pw::BuildUninstallSection(texts_and_options);
  b.insert(b.end(), own.begin(), own.end());
  for (const pw::Bytes& s : sections) b.insert(b.end(), s.begin(), s.end());
  pw::Bytes end = Section(32639, {}, 2);
  b.insert(b.end(), end.begin(), end.end());
  return b;
}

}  // namespace fixture
}  // namespace tarnix
