#include "tarnix_pack/output_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace tarnix_pack {

extern "C" void NoteStopSignal(int signal_number);
extern volatile std::sig_atomic_t g_stop_signal;

namespace {

// Writes a file that did not exist, through no link (a name planted in the
// output folder is refused, not followed), and makes it durable before it is
// renamed into place. One that fails half-written (a full disk) is removed.
bool WriteNewFile(const std::string& path, const pw::Bytes& bytes, std::string* why) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return *why = std::strerror(errno), false;
  bool ok = true;
  for (size_t at = 0; ok && at < bytes.size();) {
    ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) at += static_cast<size_t>(n);
  }
  ok = ok && fsync(fd) == 0;
  if (!ok) *why = std::strerror(errno);
  if (close(fd) != 0 && ok) *why = std::strerror(errno), ok = false;
  if (!ok) std::remove(path.c_str());
  return ok;
}

enum class There { kNothing, kFolder, kOther };

There WhatIsAt(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return There::kNothing;
  return S_ISDIR(st.st_mode) ? There::kFolder : There::kOther;
}

struct Earlier {
  std::string path, aside;
};

// What one replacement has done so far, so that a failure undoes exactly that.
class Replacement {
 public:
  Replacement(const std::vector<OutputFile>& files, std::string* error)
      : files_(files), placed_(files.size(), false), error_(error) {}

  bool WriteAll() {
    for (const OutputFile& f : files_) {
      if (!Go()) return false;
      std::string t = f.path + ".part-" + std::to_string(getpid());
      std::string why;
      if (!WriteNewFile(t, *f.bytes, &why)) return Fail("cannot write " + f.path + " (through " + t + "): " + why);
      temporary_.push_back(t);
    }
    return true;
  }
  const std::string& FirstTemporary() const { return temporary_[0]; }

  // A folder stays where it is: it is no earlier file, and the rename of
  // the new file onto it fails.
  bool SetAside(const std::string& path) {
    if (WhatIsAt(path) != There::kOther) return true;
    std::string aside = path + ".old-" + std::to_string(getpid());
    if (WhatIsAt(aside) != There::kNothing) return Fail("cannot set the earlier " + path + " aside: " + aside + " is in the way");
    if (std::rename(path.c_str(), aside.c_str()) != 0)
      return Fail("cannot set the earlier " + path + " aside: " + std::strerror(errno));
    set_aside_.push_back({path, aside});
    return true;
  }

  bool Place(size_t i) {
    if (std::rename(temporary_[i].c_str(), files_[i].path.c_str()) != 0)
      return Fail("cannot write " + files_[i].path + ": " + std::strerror(errno));
    placed_[i] = true;
    return true;
  }

  // Deletes what was set aside; what stays is a warning, the new set is whole.
  void Commit(std::vector<std::string>* warnings) {
    for (const Earlier& s : set_aside_)
      if (std::remove(s.aside.c_str()) != 0)
        warnings->push_back("cannot delete " + s.aside + " (the earlier " + s.path + "): " + std::strerror(errno));
  }

  // False, after undoing everything, once a signal asked the build to stop.
  bool Go() { return g_stop_signal == 0 || Fail("interrupted by signal " + std::to_string(g_stop_signal)); }

  // Undoes everything and adds to *error what could not be put back.
  bool Fail(const std::string& what) {
    *error_ = what;
    for (size_t i = 0; i < temporary_.size(); ++i)
      std::remove((placed_[i] ? files_[i].path : temporary_[i]).c_str());
    bool whole = true;
    for (auto s = set_aside_.rbegin(); s != set_aside_.rend(); ++s) {
      if (std::rename(s->aside.c_str(), s->path.c_str()) == 0) continue;
      *error_ += "; the earlier " + s->path + " is left as " + s->aside;
      whole = false;
    }
    if (whole && !set_aside_.empty()) *error_ += "; the earlier files are as they were";
    return false;
  }

 private:
  const std::vector<OutputFile>& files_;
  std::vector<std::string> temporary_;
  std::vector<bool> placed_;
  std::vector<Earlier> set_aside_;
  std::string* error_;
};

}  // namespace

volatile std::sig_atomic_t g_stop_signal = 0;
volatile std::sig_atomic_t g_signer_pid = 0;

extern "C" void NoteStopSignal(int signal_number) {
  g_stop_signal = signal_number;
  // A signer that never ends would be waited for forever.
  if (g_signer_pid > 0) kill(g_signer_pid, signal_number);
}

StopOnSignal::StopOnSignal() {
  struct sigaction note = {};
  note.sa_handler = NoteStopSignal;
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;  // the signer is waited for, not left running
  for (int i = 0; i < 2; ++i)
    installed_[i] = sigaction(kSignals[i], nullptr, &old_[i]) == 0 &&
                    ((old_[i].sa_flags & SA_SIGINFO) || old_[i].sa_handler != SIG_IGN) &&
                    sigaction(kSignals[i], &note, nullptr) == 0;
}

StopOnSignal::~StopOnSignal() {
  for (int i = 0; i < 2; ++i)
    if (installed_[i]) sigaction(kSignals[i], &old_[i], nullptr);
  int noted = g_stop_signal;
  g_stop_signal = 0;
  if (noted) raise(noted);
}

bool WriteOutputSet(const std::vector<OutputFile>& files, const std::vector<std::string>& stale,
                    const std::function<bool(const std::string& path, std::string* error)>& finish,
                    std::vector<std::string>* warnings, std::string* error) {
  Replacement r(files, error);
  if (!r.WriteAll()) return false;
  std::string why;
  if (finish && !finish(r.FirstTemporary(), &why)) return r.Go() && r.Fail(why);
  // The earlier setup file goes aside first and the new one takes its name
  // last: a build stopped on the way (killed, a power cut) leaves no setup
  // file beside volumes of another set.
  for (const OutputFile& f : files)
    if (!r.Go() || !r.SetAside(f.path)) return false;
  for (const std::string& path : stale)
    if (!r.Go() || !r.SetAside(path)) return false;
  for (size_t k = 1; k <= files.size(); ++k)
    if (!r.Go() || !r.Place(k % files.size())) return false;
  r.Commit(warnings);
  return true;
}

}  // namespace tarnix_pack
