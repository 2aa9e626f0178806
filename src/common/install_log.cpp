#include "common/install_log.h"

#include <cstring>

#include "common/text.h"

namespace tarnix {

namespace {

constexpr uint32_t kFlushInterval = 1000;  // milliseconds

void AppendPadded(char* out, size_t capacity, unsigned value, int digits, const char* after) {
  AppendNumber(out, capacity, value, digits);
  AppendText(out, capacity, after);
}

}  // namespace

bool InstallLog::Open(const char* path, const LogClock& clock, bool append) {
  Close();
  if (append) {
    file_.reset(OpenExistingFile(path, OpenMode::kReadWrite));
    if (file_.valid() && SeekFromEnd(file_.get(), 0) >= 0) {
      clock_ = clock;
      last_flush_ = clock_.ticks ? clock_.ticks() : 0;
      return true;
    }
    file_.reset();
  }
  // Made empty first, then held open so that others may read it meanwhile.
  UniqueFile created(CreateFileForWrite(path));
  if (!created.valid()) return false;
  created.reset();
  file_.reset(OpenExistingFile(path, OpenMode::kReadWrite));
  clock_ = clock;
  last_flush_ = clock_.ticks ? clock_.ticks() : 0;
  return file_.valid();
}

void InstallLog::Close() {
  if (!file_.valid()) return;
  if (clock_.flush) clock_.flush(file_.get());
  file_.reset();
}

bool InstallLog::WriteLine(const char* text) {
  if (!file_.valid()) return false;
  char stamp[32] = "";
  if (clock_.now) {
    LogTime t{};
    clock_.now(&t);
    AppendPadded(stamp, sizeof stamp, t.year, 4, "-");
    AppendPadded(stamp, sizeof stamp, t.month, 2, "-");
    AppendPadded(stamp, sizeof stamp, t.day, 2, " ");
    AppendPadded(stamp, sizeof stamp, t.hour, 2, ":");
    AppendPadded(stamp, sizeof stamp, t.minute, 2, ":");
    AppendPadded(stamp, sizeof stamp, t.second, 2, ".");
    AppendPadded(stamp, sizeof stamp, t.millisecond, 3, " ");
  }
  // One write per line: a line is either in the file whole or not at all.
  char line[kLineCapacity + sizeof stamp + 2];
  CopyText(line, sizeof line, stamp);
  AppendText(line, sizeof line, text);
  AppendText(line, sizeof line, "\r\n");
  bool ok = WriteExact(file_.get(), line, std::strlen(line)) == 0;
  if (clock_.ticks && clock_.flush) {
    uint32_t now = clock_.ticks();
    if (now - last_flush_ >= kFlushInterval) {
      clock_.flush(file_.get());
      last_flush_ = now;
    }
  }
  return ok;
}

LogLine::LogLine(const SetupState& state, const char* event)
    : log_(state.log != nullptr && state.log->open() ? state.log : nullptr) {
  if (!log_) return;
  line_[0] = '\0';
  Text(event);
  Text(": ");
}

LogLine::~LogLine() {
  if (log_) log_->WriteLine(line_);
}

LogLine& LogLine::Text(const char* text) {
  if (!log_ || text == nullptr) return *this;
  size_t n = std::strlen(text);
  if (n > sizeof line_ - 1 - used_) n = sizeof line_ - 1 - used_;
  std::memcpy(line_ + used_, text, n);
  used_ += n;
  line_[used_] = '\0';
  return *this;
}

LogLine& LogLine::Quoted(const char* text) {
  if (!log_) return *this;
  Text("\"");
  size_t start = used_;
  Text(text);
  for (size_t i = start; i < used_; ++i)
    if (line_[i] == '\r' || line_[i] == '\n') line_[i] = ' ';
  return Text("\"");
}

LogLine& LogLine::Number(long value) {
  if (!log_) return *this;
  char n[24] = "";
  AppendSignedNumber(n, sizeof n, value);
  return Text(n);
}

LogLine& LogLine::Hex(unsigned long value) {
  if (!log_) return *this;
  static const char kDigits[] = "0123456789ABCDEF";
  char n[24] = "0x";
  char digits[17];
  int k = 0;
  do {
    digits[k++] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0 && k < 16);
  size_t at = 2;
  while (k > 0) n[at++] = digits[--k];
  n[at] = '\0';
  return Text(n);
}

void LogRegistryValue(const SetupState& state, const char* root, const char* key, const char* name,
                      const char* data, bool written) {
  LogLine(state, "registry")
      .Text(root)
      .Text("\\")
      .Text(key)
      .Text("\\")
      .Text(name && *name ? name : "(default)")
      .Text(" = ")
      .Quoted(data)
      .Text(written ? ": written" : ": failed");
}

const char* RegistryRootName(unsigned index) {
  static const char* const kNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                       "HKEY_USERS"};
  return index < 4 ? kNames[index] : kNames[1];
}

const char* AnswerName(int button) {
  switch (button) {
    case 1: return "OK";
    case 2: return "Cancel";
    case 6: return "yes";
    case 7: return "no";
    case 0: return "none (no box could be shown)";
    default: return "another button";
  }
}

}  // namespace tarnix
