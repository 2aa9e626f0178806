// The first error met while reading a manifest, as one line that names the
// manifest file and the line: "demo.toml:12: unknown key 'sorce' (did you
// mean 'source'?)".
#pragma once

#include <string>
#include <vector>

namespace tarnix_pack {

class Diagnostics {
 public:
  explicit Diagnostics(std::string file) : file_(std::move(file)) {}
  // Records the error (only the first one counts) and returns false, so that
  // callers can write `return diag.Fail(line, "...")`.
  bool Fail(int line, const std::string& message);
  // Something that builds but is likely not what was meant: said, not refused.
  void Warn(int line, const std::string& message);
  const std::vector<std::string>& warnings() const { return warnings_; }
  bool failed() const { return !message_.empty(); }
  const std::string& message() const { return message_; }
  const std::string& file() const { return file_; }

 private:
  std::string file_;
  std::string message_;
  std::vector<std::string> warnings_;
};

// The candidate closest to word by edit distance, or "" when none is close.
std::string NearestWord(const std::string& word, const char* const* candidates, size_t count);

}  // namespace tarnix_pack
