#include "run/command_line.h"

#include "common/text.h"
#include "run/choice_switches.h"

namespace tarnix {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSwitchStart(char c) { return c == '-' || c == '/'; }

// Reads a switch's path at p into out (at most 259 characters): quoted up
// to the closing quote, or up to a space. Returns where parsing goes on.
const char* ReadPath(const char* p, char* out, size_t capacity) {
  while (*p == ' ') ++p;
  const char* start;
  const char* end;
  if (*p == '"') {
    start = ++p;
    while (*p != '\0' && *p != '"') ++p;
    end = p;
    if (*p == '"') ++p;
  } else {
    start = p;
    while (*p != '\0' && *p != ' ') ++p;
    end = p;
  }
  CopyTextN(out, capacity, start, static_cast<size_t>(end - start));
  return p;
}

}  // namespace

void ParseCommandLine(SetupState& state, const char* command_line) {
  if (command_line == nullptr) return;
  CommandLineState& sw = state.switches;
  const char* p = command_line;
  while (*p == ' ') ++p;
  while (IsSwitchStart(*p)) {
    // Words first: /TYPE and /TASKS begin with /T, /NOGROUP with /N.
    if (const char* q = ReadChoiceSwitch(state, p + 1)) {
      p = q;
      while (*p == ' ') ++p;
      continue;
    }
    char letter = AsciiUpper(p[1]);
    if (letter == '\0') return;
    p += 2;  // the switch's argument starts after the letter
    switch (letter) {
      case 'B':
        sw.after_restart = 0;
        if (IsDigit(p[0])) {
          sw.after_restart = p[0] - '0';
          if (IsDigit(p[1])) sw.after_restart = sw.after_restart * 10 + (p[1] - '0');
        }
        break;
      case 'D':
        if (AsciiUpper(p[0]) == 'E' && AsciiUpper(p[1]) == 'L') sw.relaunched_copy = true;
        break;
      case 'F':
        sw.force = true;
        break;
      case 'N':
        sw.launch_choice = false;
        break;
      case 'R':
        if (*p == '\0' || *p == ' ') sw.continue_on_data_error = true;
        break;
      case 'S':
        p = ReadPath(p, state.setup_path, sizeof state.setup_path);
        break;
      case 'Q':
        sw.quiet = true;
        break;
      case 'T':
        sw.folder_given = true;
        p = ReadPath(p, sw.install_folder, sizeof sw.install_folder);
        break;
      case 'L':
        p = ReadPath(p, sw.log_path, sizeof sw.log_path);
        break;
      default:
        break;
    }
    while (*p != '\0' && *p != ' ' && !IsSwitchStart(*p)) ++p;
    while (*p == ' ') ++p;
  }
}

}  // namespace tarnix
