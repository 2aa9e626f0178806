// The files of one build (the setup file, its volumes, the files beside it)
// replace those of an earlier build as a set: all of them, or none. A set
// that is half new and half old would have the setup read old volumes as its
// own, and fail on a disk in the middle of an installation.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "package_writer/package_writer.h"

namespace tarnix_pack {

namespace pw = package_writer;

struct OutputFile {
  std::string path;
  const pw::Bytes* bytes;
};

// Writes every file under a temporary name, calls finish on the first one
// (the setup file: signing), sets the earlier files and the stale ones (an
// earlier set's files the new one has no place for) aside under temporary
// names, renames the new files into place with the first one last, and only
// then deletes what it set aside. On any failure the earlier files are put
// back and no temporary file stays; *error names the file and the reason.
// A folder in the way of a file is not set aside: its rename fails.
// *warnings: an earlier file that could not be deleted in the end.
bool WriteOutputSet(const std::vector<OutputFile>& files, const std::vector<std::string>& stale,
                    const std::function<bool(const std::string& path, std::string* error)>& finish,
                    std::vector<std::string>* warnings, std::string* error);

}  // namespace tarnix_pack
