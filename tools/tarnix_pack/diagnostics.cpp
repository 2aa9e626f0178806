#include "tarnix_pack/diagnostics.h"

#include <algorithm>
#include <vector>

namespace tarnix_pack {

bool Diagnostics::Fail(int line, const std::string& message) {
  if (message_.empty()) message_ = file_ + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
  return false;
}

void Diagnostics::Warn(int line, const std::string& message) {
  warnings_.push_back(file_ + (line > 0 ? ":" + std::to_string(line) : "") + ": warning: " + message);
}

namespace {

size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string NearestWord(const std::string& word, const char* const* candidates, size_t count) {
  std::string best;
  size_t best_distance = word.size() / 2 + 2;  // beyond that a suggestion misleads
  for (size_t i = 0; i < count; ++i) {
    size_t d = EditDistance(word, candidates[i]);
    if (d < best_distance) {
      best_distance = d;
      best = candidates[i];
    }
  }
  return best;
}

}  // namespace tarnix_pack
