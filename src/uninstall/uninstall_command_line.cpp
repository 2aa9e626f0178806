#include "uninstall/uninstall_command_line.h"

#include "common/text.h"

namespace tarnix {

namespace {

const char* SkipSpaces(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// The next argument, with double quotes removed; false when it does not fit
// or a quote is not closed.
bool NextArgument(const char** cursor, char* out, size_t capacity) {
  const char* p = SkipSpaces(*cursor);
  size_t n = 0;
  bool quoted = false;
  for (; *p != '\0' && (quoted || (*p != ' ' && *p != '\t')); ++p) {
    if (*p == '"') {
      quoted = !quoted;
      continue;
    }
    if (n + 1 >= capacity) return false;
    out[n++] = *p;
  }
  out[n] = '\0';
  *cursor = p;
  return !quoted;
}

bool ParseNumber(const char* text, uint32_t* out) {
  uint64_t v = 0;
  if (*text == '\0') return false;
  for (; *text; ++text) {
    if (*text < '0' || *text > '9') return false;
    v = v * 10 + static_cast<uint64_t>(*text - '0');
    if (v > 0xFFFFFFFFu) return false;
  }
  *out = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

bool ParseUninstallCommandLine(const char* command_line, UninstallSwitches* out) {
  *out = UninstallSwitches{};
  const char* p = command_line ? command_line : "";
  char arg[kPathCapacity];
  while (*SkipSpaces(p) != '\0') {
    if (!NextArgument(&p, arg, sizeof arg)) return false;
    if (EqualsNoCase(arg, "/Q")) {
      out->quiet = true;
    } else if (EqualsNoCase(arg, "/KEEP")) {
      out->keep = true;
    } else if (EqualsNoCaseN(arg, "/CLEANUP=", 9)) {
      if (out->cleanup || !ParseNumber(arg + 9, &out->parent_handle)) return false;
      if (!NextArgument(&p, out->original_path, sizeof out->original_path) || out->original_path[0] == '\0')
        return false;
      out->cleanup = true;
    } else {
      return false;
    }
  }
  return out->cleanup || !out->keep;
}

}  // namespace tarnix
