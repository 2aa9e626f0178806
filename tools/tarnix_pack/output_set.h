// The files of one build (the setup file, its volumes, the files beside it)
// replace those of an earlier build as a set: all of them, or none. A set
// that is half new and half old would have the setup read old volumes as its
// own, and fail on a disk in the middle of an installation.
#pragma once

#include <signal.h>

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

// The stop signal noted, 0 when none; the signer being waited for, 0 when
// none: a stop signal goes on to it, which would otherwise be waited for
// however long it takes.
extern volatile sig_atomic_t g_stop_signal;
extern volatile sig_atomic_t g_signer_pid;

// While one lives, SIGINT and SIGTERM only note that the build is to stop:
// WriteOutputSet does so at its next step, taking back what it wrote (a
// killed build would leave its .part and .old files). When it goes, the
// signal goes on to the disposition it had, which ends the program as it
// would have; one that was ignored stays ignored.
class StopOnSignal {
 public:
  StopOnSignal();
  ~StopOnSignal();
  StopOnSignal(const StopOnSignal&) = delete;
  StopOnSignal& operator=(const StopOnSignal&) = delete;

 private:
  static constexpr int kSignals[2] = {SIGINT, SIGTERM};
  struct sigaction old_[2] = {};
  bool installed_[2] = {};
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
