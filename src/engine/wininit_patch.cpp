#include "engine/wininit_patch.h"

#include <cstring>

#include "common/text.h"

namespace tarnix {

bool PatchDeletionLine(uint8_t* text, size_t size, const char* short_path) {
  size_t n = std::strlen(short_path);
  if (size <= 4) return false;
  for (size_t i = 0; i + 4 <= size; ++i) {
    if (std::memcmp(text + i, "xyz=", 4) != 0) continue;
    if (size - (i + 4) < n || std::memcmp(text + i + 4, short_path, n) != 0) continue;
    std::memcpy(text + i, "NUL", 3);
    return true;
  }
  return false;
}

namespace {

struct Line {
  size_t start = 0, length = 0, next = 0;  // next: after its line end
};

// The lines of the [Rename] section, one per call.
class RenameLines {
 public:
  RenameLines(const uint8_t* text, size_t size) : text_(text), size_(size) {}
  bool Next(Line* out) {
    while (at_ < size_) {
      Line line;
      line.start = at_;
      while (at_ < size_ && text_[at_] != '\r' && text_[at_] != '\n') ++at_;
      line.length = at_ - line.start;
      if (at_ < size_ && text_[at_] == '\r') ++at_;
      if (at_ < size_ && text_[at_] == '\n') ++at_;
      line.next = at_;
      const char* p = Chars(line.start);
      if (line.length > 0 && p[0] == '[') {
        in_rename_ = line.length >= 8 && EqualsNoCaseN(p, "[Rename]", 8);
        continue;
      }
      if (in_rename_) {
        *out = line;
        return true;
      }
    }
    return false;
  }

 private:
  const char* Chars(size_t at) const { return reinterpret_cast<const char*>(text_ + at); }
  const uint8_t* text_;
  size_t size_;
  size_t at_ = 0;
  bool in_rename_ = false;
};

// Whether the line is key=value, without regard to case.
bool IsLine(const uint8_t* text, const Line& line, const char* key, const char* value) {
  size_t k = std::strlen(key), v = std::strlen(value);
  const char* p = reinterpret_cast<const char*>(text + line.start);
  return line.length == k + 1 + v && EqualsNoCaseN(p, key, k) && p[k] == '=' && EqualsNoCaseN(p + k + 1, value, v);
}

}  // namespace

size_t PatchRenameKey(uint8_t* text, size_t size, size_t capacity, const char* short_source, const char* key) {
  size_t k = std::strlen(key);
  RenameLines lines(text, size);
  for (Line line; lines.Next(&line);) {
    if (!IsLine(text, line, "xyz", short_source)) continue;
    if (k == 0 || size - 3 + k > capacity) return 0;
    std::memmove(text + line.start + k, text + line.start + 3, size - line.start - 3);
    std::memcpy(text + line.start, key, k);
    return size - 3 + k;
  }
  return 0;
}

size_t RemoveRenameLine(uint8_t* text, size_t size, const char* key, const char* value) {
  RenameLines lines(text, size);
  for (Line line; lines.Next(&line);) {
    if (!IsLine(text, line, key, value)) continue;
    std::memmove(text + line.start, text + line.next, size - line.next);
    return size - (line.next - line.start);
  }
  return size;
}

}  // namespace tarnix
