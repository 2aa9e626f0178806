#include "run/choice_switches.h"

#include "common/format_text.h"
#include "common/install_log.h"
#include "common/text.h"
#include "engine/choice_rules.h"
#include "engine/choice_summary.h"
#include "package/language_texts.h"

namespace tarnix {

namespace {

size_t Length(const char* t) {
  size_t n = 0;
  while (t[n] != '\0') ++n;
  return n;
}

bool Store(char* out, size_t capacity, bool* given, const char* value, size_t length) {
  // One byte is kept for the terminator, so a buffer of 8 takes 7 characters. A refused value
  // leaves the buffer and the given mark as they were; a repeated switch replaces the earlier
  // value.
  if (length >= capacity) return false;
  CopyTextN(out, capacity, value, length);
  *given = true;
  return true;
}

// Logs what is wrong and, in an interactive run, tells the user with text
// (9, message): its "%s" is the name, quoted.
int Refuse(SetupState& state, const char* what, const char* name, int message = choice_text::kUnknownChoice) {
  LogLine(state, "command line").Text(what).Text(" '").Text(name).Text("': ended with -5");
  char quoted[kChoiceListCapacity + 2], text[kChoiceListCapacity + 512];
  CopyText(quoted, sizeof quoted, "'");
  AppendText(quoted, sizeof quoted, name);
  AppendText(quoted, sizeof quoted, "'");
  FormatText(text, sizeof text, GetText(state, choice_text::kGroup, message), quoted, 0);
  ShowMessage(state, text, kMbNotice);
  return kExitBadCommandLine;
}

}  // namespace

bool StoreChoiceSwitch(SetupState& state, const char* name, const char* value, size_t length) {
  if (state.choices == nullptr) return false;  // a program without choices has no such switches
  ChoiceSwitches& s = state.choices->switches;
  if (EqualsNoCase(name, "COMPONENTS"))
    return Store(s.components, sizeof s.components, &s.components_given, value, length);
  if (EqualsNoCase(name, "TYPE")) return Store(s.type, sizeof s.type, &s.type_given, value, length);
  if (EqualsNoCase(name, "TASKS")) return Store(s.tasks, sizeof s.tasks, &s.tasks_given, value, length);
  if (EqualsNoCase(name, "GROUP")) return Store(s.group, sizeof s.group, &s.group_given, value, length);
  if (EqualsNoCase(name, "NOGROUP")) return s.no_group = true;
  return false;
}

int ApplyChoiceSwitches(SetupState& state) {
  if (state.choices == nullptr) return 0;
  ChoiceState& c = *state.choices;
  const ChoiceSwitches& s = c.switches;
  const ChoiceCatalog& k = c.catalog;
  char bad[kChoiceListCapacity];
  // The run after a restart goes on with the choices made before it.
  if (state.switches.choices_given) {
    c.components = NormalizeChoice(k.components, state.switches.chosen_components);
    c.tasks = NormalizeChoice(k.tasks, state.switches.chosen_tasks);
  }
  if (s.type_given) {
    int t = FindType(k, s.type, Length(s.type));
    if (t < 0) return Refuse(state, "unknown setup type", s.type);
    c.components = TypeChoice(k, t);
  }
  if (s.components_given) {
    uint32_t mask = s.type_given ? c.components : NormalizeChoice(k.components, 0);
    if (!ApplyNameList(k.components, s.components, &mask, bad, sizeof bad))
      return Refuse(state, "unknown component", bad);
    c.components = mask;
  }
  if (s.tasks_given) {
    uint32_t mask = NormalizeChoice(k.tasks, 0);
    if (!ApplyNameList(k.tasks, s.tasks, &mask, bad, sizeof bad)) return Refuse(state, "unknown task", bad);
    c.tasks = mask;
  }
  if ((s.group_given || s.no_group) && !HasStartMenuFolder(k))
    return Refuse(state, "no Start-menu folder to choose", s.no_group ? "/NOGROUP" : s.group);
  if (s.group_given) {
    // Not a choice the setup lacks: the name is one no folder may have.
    if (!IsValidGroupName(s.group))
      return Refuse(state, "not a Start-menu folder name", s.group, choice_text::kBadGroupName);
    CopyText(c.group, sizeof c.group, s.group);
    c.no_group = false;  // a folder named wins over a remembered "none"
  }
  if (s.no_group) c.no_group = true;
  return 0;
}

}  // namespace tarnix
