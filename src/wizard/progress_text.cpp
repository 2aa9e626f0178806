#include "wizard/progress_text.h"

#include <cstring>

#include "common/path_names.h"

namespace tarnix {

void ShortenPath(char* text, size_t limit) {
  size_t n = std::strlen(text);
  if (n <= limit) return;
  const char* first = FirstSeparator(text);
  const char* last = LastSeparator(text);
  if (first == nullptr) return;
  size_t f = static_cast<size_t>(first - text), l = static_cast<size_t>(last - text);
  if (l - f < 4) return;
  size_t tail = n - l;
  size_t cut = f + 1, d = f;
  while (l - d >= 4 && d + tail < limit) {
    cut = d + 1;
    const char* next = FirstSeparator(text + cut);
    if (next == nullptr) break;
    d = static_cast<size_t>(next - text);
  }
  // The result is never longer than the text, so it is built in place.
  std::memmove(text + cut, "...", 3);
  std::memmove(text + cut + 3, text + l, tail + 1);
}

}  // namespace tarnix
