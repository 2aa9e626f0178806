#include "run/command_line.h"

#include "common/path_names.h"
#include "common/text.h"
#include "package/language_choice.h"
#include "run/choice_switches.h"

namespace tarnix {

namespace {

// What follows a switch's name, without its quotes; not terminated.
struct Argument {
  const char* text;
  size_t length;
};

enum class Takes : unsigned char {
  kNothing,  // the name alone
  kDigits,   // one or two decimal digits right after the name
  kPath,     // right after the letter or after spaces: "quoted", or up to a space
  kValue,    // a word's =value or ="quoted value"
};

// Stores a switch's argument; false when the argument is wrong (the switch
// then counts as malformed).
using ApplySwitch = bool (*)(SetupState&, Argument);

struct SwitchRow {
  const char* name;  // upper case, without the '/'
  Takes takes;
  ApplySwitch apply;
};

bool CopyArgument(char* out, size_t capacity, Argument a) {
  // A path cut to fit would name another folder or file.
  if (a.length >= capacity) return false;
  CopyTextN(out, capacity, a.text, a.length);
  return true;
}

bool SetAfterRestart(SetupState& s, Argument a) {
  int n = 0;
  for (size_t i = 0; i < a.length; ++i) n = n * 10 + (a.text[i] - '0');
  s.switches.after_restart = n;
  return true;
}
bool SetRelaunchedCopy(SetupState& s, Argument) { return s.switches.relaunched_copy = true; }
bool SetForce(SetupState& s, Argument) { return s.switches.force = true; }
bool ClearLaunchChoice(SetupState& s, Argument) {
  s.switches.launch_choice = false;
  return true;
}
bool SetContinueOnDataError(SetupState& s, Argument) { return s.switches.continue_on_data_error = true; }
bool SetQuiet(SetupState& s, Argument) { return s.switches.quiet = true; }
bool SetSetupPath(SetupState& s, Argument a) { return CopyArgument(s.setup_path, sizeof s.setup_path, a); }
bool SetInstallFolder(SetupState& s, Argument a) {
  CommandLineState& sw = s.switches;
  if (!CopyArgument(sw.install_folder, sizeof sw.install_folder, a)) return false;
  sw.folder_given = true;  // an empty folder too: it fails the folder checks
  return true;
}
bool SetLogPath(SetupState& s, Argument a) {
  // Without a name there would be no log, and nothing would say so.
  return a.length != 0 && CopyArgument(s.switches.log_path, sizeof s.switches.log_path, a);
}

bool SetLanguage(SetupState& s, Argument a) {
  LanguageRequest r;
  if (!ParseLanguageRequest(a.text, a.length, &r)) return false;
  s.switches.language_given = true;
  s.switches.language_is_id = r.is_id;
  s.switches.language_value = r.value;
  return true;
}
// "components,tasks", two masks in decimal, as BuildAfterRestartCommand writes them.
bool SetChosen(SetupState& s, Argument a) {
  uint64_t masks[2] = {};
  size_t part = 0, digits = 0;
  for (size_t i = 0; i < a.length; ++i) {
    char c = a.text[i];
    if (c == ',' && part == 0 && digits != 0) {
      part = 1;
      digits = 0;
    } else if (c < '0' || c > '9' || ++digits > 10 || (masks[part] = masks[part] * 10 + (c - '0')) > 0xFFFFFFFFu) {
      return false;
    }
  }
  if (part != 1 || digits == 0) return false;
  s.switches.choices_given = true;
  s.switches.chosen_components = static_cast<uint32_t>(masks[0]);
  s.switches.chosen_tasks = static_cast<uint32_t>(masks[1]);
  return true;
}
// The choices are checked against the Package once it is loaded.
bool SetComponents(SetupState& s, Argument a) { return StoreChoiceSwitch(s, "COMPONENTS", a.text, a.length); }
bool SetType(SetupState& s, Argument a) { return StoreChoiceSwitch(s, "TYPE", a.text, a.length); }
bool SetTasks(SetupState& s, Argument a) { return StoreChoiceSwitch(s, "TASKS", a.text, a.length); }
bool SetGroup(SetupState& s, Argument a) { return StoreChoiceSwitch(s, "GROUP", a.text, a.length); }
bool SetNoGroup(SetupState& s, Argument a) { return StoreChoiceSwitch(s, "NOGROUP", a.text, a.length); }

// Every switch. A word is matched before a letter that begins it; a new
// switch is one row here and one function above.
constexpr SwitchRow kSwitches[] = {
    {"B", Takes::kDigits, SetAfterRestart},
    {"CHOICES", Takes::kValue, SetChosen},
    {"COMPONENTS", Takes::kValue, SetComponents},
    {"DEL", Takes::kNothing, SetRelaunchedCopy},
    {"F", Takes::kNothing, SetForce},
    {"GROUP", Takes::kValue, SetGroup},
    {"L", Takes::kPath, SetLogPath},
    {"LANG", Takes::kValue, SetLanguage},
    {"N", Takes::kNothing, ClearLaunchChoice},
    {"NOGROUP", Takes::kNothing, SetNoGroup},
    {"Q", Takes::kNothing, SetQuiet},
    {"QUIET", Takes::kNothing, SetQuiet},
    {"R", Takes::kNothing, SetContinueOnDataError},
    {"S", Takes::kPath, SetSetupPath},
    {"T", Takes::kPath, SetInstallFolder},
    {"TASKS", Takes::kValue, SetTasks},
    {"TYPE", Takes::kValue, SetType},
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSwitchStart(char c) { return c == '-' || c == '/'; }
// Where a switch may end: the line's end, a space or the next switch.
bool EndsSwitch(char c) { return c == '\0' || IsSpace(c) || IsSwitchStart(c); }

size_t Length(const char* text) {
  size_t n = 0;
  while (text[n] != '\0') ++n;
  return n;
}

const char* SkipSpaces(const char* p) {
  while (IsSpace(*p)) ++p;
  return p;
}

void Report(CommandLineState& sw, SwitchProblem problem, const char* text) {
  if (sw.problem != SwitchProblem::kNone) return;
  sw.problem = problem;
  size_t n = 0;
  while (text[n] != '\0' && !IsSpace(text[n])) ++n;
  CopyTextN(sw.bad_switch, sizeof sw.bad_switch, text, n);
}

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The length of the word at p when it is followed by '=' (/NAME=value), else 0.
size_t WordBeforeEquals(const char* p) {
  size_t n = 0;
  while (IsLetter(p[n])) ++n;
  return n >= 2 && p[n] == '=' ? n : 0;
}

// The row whose name begins the text at p, the longest one; a word must be
// followed by the end of the switch or its '='. /NAME=value is only ever a
// word: an unknown one is not read as a letter and a path ("/LANGUAGE=1" is
// no log file "ANGUAGE=1").
const SwitchRow* FindSwitch(const char* p) {
  const SwitchRow* found = nullptr;
  size_t found_length = 0;
  size_t word = WordBeforeEquals(p);
  for (const SwitchRow& row : kSwitches) {
    size_t n = Length(row.name);
    if (word != 0 && n != word) continue;
    if (n <= found_length || !EqualsNoCaseN(p, row.name, n)) continue;
    if (n > 1 && !EndsSwitch(p[n]) && p[n] != '=') continue;
    found = &row;
    found_length = n;
  }
  return found;
}

// Reads a quoted text or one up to a space (up to the end with
// whole_token) at p. Returns where parsing goes on; an unclosed quote runs
// to the line's end.
const char* ReadText(const char* p, bool whole_token, Argument* out) {
  if (*p == '"') {
    const char* start = ++p;
    while (*p != '\0' && *p != '"') ++p;
    *out = {start, static_cast<size_t>(p - start)};
    return *p == '"' ? p + 1 : p;
  }
  const char* start = p;
  while (*p != '\0' && (whole_token || !IsSpace(*p))) ++p;
  *out = {start, static_cast<size_t>(p - start)};
  return p;
}

// Reads the argument of row at p (just after the name). Returns where the
// parsing goes on, or nullptr when the argument is not what row takes.
const char* ReadArgument(const SwitchRow& row, const char* p, bool whole_token, Argument* out) {
  *out = {p, 0};
  switch (row.takes) {
    case Takes::kNothing:
      return p;
    case Takes::kDigits: {
      size_t n = 0;
      while (n < 3 && IsDigit(p[n])) ++n;
      if (n == 0 || n > 2) return nullptr;
      *out = {p, n};
      return p + n;
    }
    case Takes::kPath: {
      // "/T=C:\A" is no folder "=C:\A".
      if (*p == '=') return nullptr;
      const char* q = SkipSpaces(p);
      // "/T /Q": the next switch is no path.
      if (q != p && *q == '/') return p;
      return ReadText(q, whole_token, out);
    }
    case Takes::kValue:
      if (*p != '=') return nullptr;
      return ReadText(p + 1, whole_token, out);
  }
  return nullptr;
}

// Parses the switch at p. In a token that was quoted as a whole
// (whole_token), an unquoted path or value runs to the token's end.
const char* ParseSwitch(SetupState& state, const char* p, bool whole_token) {
  CommandLineState& sw = state.switches;
  const char* start = p;
  const SwitchRow* row = FindSwitch(p + 1);
  if (row == nullptr) {
    Report(sw, SwitchProblem::kUnknown, start);
    ++p;
    while (!EndsSwitch(*p)) ++p;
    return p;
  }
  p += 1 + Length(row->name);
  Argument argument;
  const char* next = ReadArgument(*row, p, whole_token, &argument);
  // What a switch takes ends at a space or at the next switch.
  if (next == nullptr || !EndsSwitch(*next) || !row->apply(state, argument)) {
    Report(sw, SwitchProblem::kMalformed, start);
    if (next == nullptr) next = p;
    while (*next != '\0' && !IsSpace(*next)) ++next;
  }
  return next;
}

void ParseSwitches(SetupState& state, const char* p, bool in_quoted_token);

// A token quoted as a whole, at p on its opening quote: its text without
// the quotes goes through the parser like a token of its own. Inside it \"
// is a quote, except before the end, where the backslash belongs to a
// path ("/TC:\Program Files\").
const char* ParseQuotedToken(SetupState& state, const char* p) {
  char token[kLongPathCapacity + 64];
  size_t n = 0;
  ++p;
  bool fits = true;
  while (*p != '\0' && *p != '"') {
    // \" is a quote; a double-byte character ending in 0x5C escapes nothing.
    const char* next = NextChar(p);
    if (*p == '\\' && p[1] == '"' && !(p[2] == '\0' || IsSpace(p[2]))) next = ++p + 1;
    for (; p < next; ++p) {
      if (n + 1 < sizeof token) token[n++] = *p;
      else fits = false;
    }
  }
  if (*p == '"') ++p;
  token[n] = '\0';
  if (!fits) {
    Report(state.switches, SwitchProblem::kMalformed, token);
    return p;
  }
  ParseSwitches(state, token, true);
  return p;
}

void ParseSwitches(SetupState& state, const char* p, bool in_quoted_token) {
  for (p = SkipSpaces(p); *p != '\0'; p = SkipSpaces(p)) {
    if (IsSwitchStart(*p)) {
      p = ParseSwitch(state, p, in_quoted_token);
    } else if (!in_quoted_token && *p == '"' && IsSwitchStart(p[1])) {
      p = ParseQuotedToken(state, p);
    } else {
      // Text that is no switch ends the switches.
      Report(state.switches, SwitchProblem::kStrayText, p);
      return;
    }
  }
}

}  // namespace

void ParseCommandLine(SetupState& state, const char* command_line) {
  if (command_line != nullptr) ParseSwitches(state, command_line, false);
}

const char* SwitchProblemName(SwitchProblem problem) {
  switch (problem) {
    case SwitchProblem::kUnknown: return "unknown switch";
    case SwitchProblem::kMalformed: return "malformed switch";
    case SwitchProblem::kStrayText: return "text that is no switch";
    case SwitchProblem::kNone: break;
  }
  return "none";
}

}  // namespace tarnix
