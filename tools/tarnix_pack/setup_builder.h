// Makes the setup file and its volumes from a BuildPlan: compresses the
// files on all cores, lays them out in manifest order (so the result is the
// same byte for byte whatever the number of threads), and writes everything
// under temporary names that take their final names only at the end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tarnix_pack/build_plan.h"

namespace tarnix_pack {

struct BuildOptions {
  std::string stub_path;   // the setup program the Package is appended to
  std::string output_dir;
  unsigned threads = 0;    // 0: one per core
  bool progress = false;   // a progress line on standard error
  // Called on the setup file under its temporary name once every file is
  // written, before any takes its final name (signing): when it fails, the
  // earlier files stay as they were.
  std::function<bool(const std::string& path, std::string* error)> finish_setup;
};

struct BuildResult {
  std::string setup_path;
  std::vector<std::string> volume_paths;
  uint64_t content_bytes = 0;  // all files unpacked
  uint64_t packed_bytes = 0;   // the data stream
  size_t files = 0;
  size_t blocks = 0;           // solid LZMA blocks
  std::vector<std::string> warnings;  // of a build that succeeded (an earlier file that could not be deleted)
};

// Packs one file's content as the setup stores it: the method's stream, or
// zlib's stored blocks when the method does not make the content smaller
// (or when four slices of it do not shrink at zlib's fastest level).
// Empty when the compressor fails.
pw::Bytes PackFileContent(pw::Packing packing, const pw::Bytes& content);

bool BuildSetup(const BuildPlan& plan, const BuildOptions& options, BuildResult* result, std::string* error);

}  // namespace tarnix_pack
