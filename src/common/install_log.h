// The installation log (/L): one line per event, each with its date and
// time, written through to the system as soon as it is complete, so that a
// crash leaves every line before it; the file is also flushed to the disk at
// most once a second and when it is closed.
//
// A line reads "2026-12-18 17:50:01.123 item: C:\App\readme.txt: new (25)".
// Logging costs one test of a pointer while no log is open.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/file_ops.h"
#include "common/setup_state.h"

namespace tarnix {

struct LogTime {
  unsigned year, month, day, hour, minute, second, millisecond;
};

// What the log needs of the system: the local time, a millisecond counter,
// and flushing a file to the disk.
struct LogClock {
  void (*now)(LogTime* out) = nullptr;
  uint32_t (*ticks)() = nullptr;
  void (*flush)(FileHandle file) = nullptr;
};

class InstallLog {
 public:
  static constexpr size_t kLineCapacity = 1536;

  InstallLog() = default;
  ~InstallLog() { Close(); }
  InstallLog(const InstallLog&) = delete;
  InstallLog& operator=(const InstallLog&) = delete;

  // Creates or replaces the file, or with append goes on at its end (a
  // run handed over to a copy of the setup). False when it cannot be made.
  bool Open(const char* path, const LogClock& clock, bool append = false);
  const LogClock& clock() const { return clock_; }
  void Close();
  bool open() const { return file_.valid(); }
  // Writes one complete line (without its line end). False when the write
  // failed; later lines are still tried.
  bool WriteLine(const char* text);

 private:
  UniqueFile file_;
  LogClock clock_;
  uint32_t last_flush_ = 0;
};

// Builds one line and writes it when it goes out of scope. Every append does
// nothing while the state has no open log, so that
//   LogLine(state, "item").Text(path).Text(": ").Number(25);
// costs nothing measurable without /L. A line too long for its buffer is cut.
class LogLine {
 public:
  LogLine(const SetupState& state, const char* event);
  ~LogLine();
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;

  bool active() const { return log_ != nullptr; }
  LogLine& Text(const char* text);
  // The text in double quotes; line ends inside it become spaces.
  LogLine& Quoted(const char* text);
  LogLine& Number(long value);
  LogLine& Hex(unsigned long value);

 private:
  InstallLog* log_;
  size_t used_ = 0;
  char line_[InstallLog::kLineCapacity];
};

// "registry: ROOT\KEY\NAME = "data": written" (or "failed").
void LogRegistryValue(const SetupState& state, const char* root, const char* key, const char* name,
                      const char* data, bool written);
// Registry roots by their index in the registry root table.
const char* RegistryRootName(unsigned index);

// The answer given to a question, as the log writes it.
const char* AnswerName(int button);

}  // namespace tarnix
