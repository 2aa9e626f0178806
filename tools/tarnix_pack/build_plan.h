// What a setup is made of once the manifest is read: the chunks that come
// before the file data, the languages, and the files in installation order
// with where their content comes from. The manifest reader fills it; the
// setup builder compresses and writes it.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "package_writer/choices_writer.h"
#include "package_writer/package_writer.h"
#include "package_writer/uninstall_section.h"

namespace tarnix_pack {

namespace pw = package_writer;

// Generated content, for tests: "text" compresses well, "random" not at
// all, "zeros" best.
struct GeneratedContent {
  std::string kind = "text";
  uint64_t size = 0;
  uint32_t seed = 1;
};

// A source file as the manifest reader found it. The builder reads it again
// to pack it: one that differs then changed during the build, and its item
// (size, version, times) would no longer describe what is packed.
struct SourceStamp {
  uint64_t size = 0, device = 0, inode = 0;
  int64_t modified_ns = 0, changed_ns = 0;
  bool operator==(const SourceStamp& o) const {
    return size == o.size && device == o.device && inode == o.inode && modified_ns == o.modified_ns &&
           changed_ns == o.changed_ns;
  }
};

inline bool TakeStamp(const std::string& path, SourceStamp* out) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  out->size = static_cast<uint64_t>(st.st_size);
  out->device = static_cast<uint64_t>(st.st_dev);
  out->inode = static_cast<uint64_t>(st.st_ino);
  out->modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  out->changed_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return true;
}

struct FileContent {
  std::optional<std::string> path;     // a file of the building machine
  std::optional<SourceStamp> stamp;    // of path, when the manifest was read
  std::optional<std::string> literal;  // given in the manifest
  std::optional<GeneratedContent> generated;
  bool uninstaller = false;            // the uninstaller item's own data
};

struct PlannedFile {
  pw::FileItemInput item;
  FileContent content;
  pw::Packing packing = pw::Packing::kZlib;
  bool has_data = true;  // folder items and files left on the source medium have none
  // Faults for tests, applied after packing.
  bool bad_checksum = false;
  bool corrupt_data = false;  // a packed stream that its decoder rejects
  bool always_pack = false;   // the method's stream even where it is not smaller
  std::optional<uint32_t> declared_size;
  std::map<size_t, std::string> raw_strings;  // FileItem strings by index, written unchecked
  pw::ItemBindingInput binding;  // component and tasks, when the manifest has them
  int line = 0;                   // of its [[files]] entry, for messages
};

struct BuildPlan {
  // An installation for the current user: the setup program asks Windows
  // for no administrator rights.
  bool user_scope = false;
  std::vector<pw::Chunk> chunks;  // everything before the FileList chunks
  std::vector<pw::LanguageInput> languages;
  std::vector<pw::Bytes> registry_lists;  // per language; empty: no chunk
  std::vector<PlannedFile> files;         // the same list for every language
  pw::Packing list_packing = pw::Packing::kZlib;
  pw::UninstallSectionInput uninstaller;  // the uninstaller item's own section, of the first language
  // Per language the texts of its section: a language whose texts differ
  // from the first's gets an uninstaller item of its own in its FileList.
  std::vector<std::vector<std::string>> uninstaller_texts;
  uint64_t volume_size = 0;               // 0: everything in the setup file
  // Input bytes per solid block of LZMA files, in list order; 0: each LZMA
  // file is a stream of its own.
  uint64_t solid_block = 32ull << 20;
  std::vector<uint32_t> segment_sizes;    // explicit cuts, for tests
  bool item_digests = true;               // false only for tests of older setups
  std::string output_name = "setup.exe";
};

}  // namespace tarnix_pack
