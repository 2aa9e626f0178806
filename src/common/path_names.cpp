#include "common/path_names.h"

#include <cstring>

#include "common/text.h"

namespace tarnix {

namespace {

LeadByteTest lead_byte_test = nullptr;

bool IsLeadByte(char c) {
  unsigned char b = static_cast<unsigned char>(c);
  return b >= 0x80 && lead_byte_test != nullptr && lead_byte_test(b);
}

// No double-byte code page has a second byte below 0x40: a first byte
// before a terminator, a control character or punctuation stands alone, so
// that the byte after it is read, and checked, as a character of its own.
bool IsSecondByte(char c) { return static_cast<unsigned char>(c) >= 0x40; }

}  // namespace

void SetLeadByteTest(LeadByteTest test) { lead_byte_test = test; }

size_t CharSize(const char* text, size_t i, size_t n) {
  return IsLeadByte(text[i]) && i + 1 < n && IsSecondByte(text[i + 1]) ? 2 : 1;
}

const char* NextChar(const char* p) {
  if (*p == '\0') return p;
  return IsLeadByte(p[0]) && IsSecondByte(p[1]) ? p + 2 : p + 1;
}

namespace {

// The separators of text walked character by character: the last one, or
// with first the first one.
template <typename Char>
Char* FindSeparator(Char* text, bool first) {
  Char* found = nullptr;
  for (Char* p = text; *p; p += NextChar(p) - p)
    if (*p == '\\') {
      found = p;
      if (first) break;
    }
  return found;
}

}  // namespace

const char* LastSeparator(const char* text) { return FindSeparator(text, false); }
char* LastSeparator(char* text) { return FindSeparator(text, false); }
const char* FirstSeparator(const char* text) { return FindSeparator(text, true); }
char* FirstSeparator(char* text) { return FindSeparator(text, true); }

size_t NextSeparator(const char* text, size_t from, size_t n) {
  size_t i = from;
  while (i < n && text[i] != '\\') i += CharSize(text, i, n);
  return i;
}

bool EndsWithSeparator(const char* text, size_t n) {
  size_t last = n;
  for (size_t i = NextSeparator(text, 0, n); i < n; i = NextSeparator(text, i + 1, n)) last = i;
  return n > 0 && last == n - 1;
}

bool IsPlainName(const char* text, size_t n) {
  if (n == 0) return false;
  bool only_dots_and_spaces = true;
  unsigned char last = 0;  // of a one-byte character
  for (size_t i = 0; i < n; i += CharSize(text, i, n)) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    last = 0;
    if (CharSize(text, i, n) == 2) {
      only_dots_and_spaces = false;
      continue;
    }
    if (c < 0x20 || std::strchr("\\/:*?\"<>|", c) != nullptr) return false;
    if (c != '.' && c != ' ') only_dots_and_spaces = false;
    last = c;
  }
  return !only_dots_and_spaces && last != '.' && last != ' ';
}

bool ArePlainComponents(const char* text, size_t n) {
  for (size_t start = 0;;) {
    size_t end = NextSeparator(text, start, n);
    if (!IsPlainName(text + start, end - start)) return false;
    if (end == n) return true;
    start = end + 1;
  }
}

bool IsTypedFolderPath(const char* text) {
  size_t n = std::strlen(text);
  for (size_t i = 0; i < n; i += CharSize(text, i, n)) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (CharSize(text, i, n) == 2) continue;
    if (c < 0x20 || std::strchr("<>\"|?*", c) != nullptr || (c == ':' && i != 1)) return false;
  }
  return true;
}

namespace {

// "nul", "Com1.log", "aux .txt": the system reads a name up to its first dot,
// without the spaces before it.
bool IsDeviceName(const char* text, size_t n) {
  constexpr char kDevices[] = "CONPRNAUXNULCOMLPT";
  size_t base = 0;
  while (base < n && text[base] != '.') ++base;
  while (base > 0 && text[base - 1] == ' ') --base;
  size_t first = 0, end = 12;  // three-letter names
  if (base == 4 && text[3] >= '1' && text[3] <= '9') first = 12, end = 18;
  else if (base != 3) return false;
  for (size_t i = first; i < end; i += 3)
    if (EqualsNoCaseN(text, kDevices + i, 3)) return true;
  return false;
}

}  // namespace

bool HoldsDeviceName(const char* text, size_t n) {
  for (size_t start = 0; start <= n;) {
    size_t end = NextSeparator(text, start, n);
    if (IsDeviceName(text + start, end - start)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace tarnix
