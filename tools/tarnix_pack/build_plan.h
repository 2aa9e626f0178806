// What a setup is made of once the manifest is read: the chunks that come
// before the file data, the languages, and the files in installation order
// with where their content comes from. The manifest reader fills it; the
// setup builder compresses and writes it.
#pragma once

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

struct FileContent {
  std::optional<std::string> path;     // a file of the building machine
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
  pw::UninstallSectionInput uninstaller;  // the uninstaller item's own section
  uint64_t volume_size = 0;               // 0: everything in the setup file
  // Input bytes per solid block of LZMA files, in list order; 0: each LZMA
  // file is a stream of its own.
  uint64_t solid_block = 32ull << 20;
  std::vector<uint32_t> segment_sizes;    // explicit cuts, for tests
  bool item_digests = true;               // false only for tests of older setups
  std::string output_name = "setup.exe";
};

}  // namespace tarnix_pack
