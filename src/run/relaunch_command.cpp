#include "run/relaunch_command.h"

#include "common/text.h"

namespace tarnix {

namespace {
bool StartWithQuoted(char* out, size_t capacity, const char* path) {
  return CopyText(out, capacity, "\"") && AppendText(out, capacity, path) &&
         AppendText(out, capacity, "\"");
}

bool AppendPathSwitch(char* out, size_t capacity, const char* name, const char* path) {
  for (const char* p = path; *p != '\0'; ++p)
    if (*p == '"') return false;
  return AppendText(out, capacity, name) && AppendText(out, capacity, "\"") && AppendText(out, capacity, path) &&
         AppendText(out, capacity, "\"");
}

// /LANG as it was asked for: an index in decimal; an identifier in decimal
// from 16 on, below that in hexadecimal, where decimal would name an index.
bool AppendLanguage(char* out, size_t capacity, const CommandLineState& sw) {
  if (!sw.language_given) return true;
  if (!AppendText(out, capacity, " /LANG=")) return false;
  if (!sw.language_is_id || sw.language_value >= 16) return AppendNumber(out, capacity, sw.language_value);
  const char digit[] = {'0', 'x', "0123456789ABCDEF"[sw.language_value], '\0'};
  return AppendText(out, capacity, digit);
}

bool AppendChoices(char* out, size_t capacity, const ChoiceSwitches* c) {
  return c == nullptr ||
         ((!c->type_given || AppendPathSwitch(out, capacity, " /TYPE=", c->type)) &&
          (!c->components_given || AppendPathSwitch(out, capacity, " /COMPONENTS=", c->components)) &&
          (!c->tasks_given || AppendPathSwitch(out, capacity, " /TASKS=", c->tasks)) &&
          (!c->group_given || AppendPathSwitch(out, capacity, " /GROUP=", c->group)) &&
          (!c->no_group || AppendText(out, capacity, " /NOGROUP")));
}
}  // namespace

bool BuildRelaunchCommand(char* out, size_t capacity, const char* copy, const char* setup_path,
                          const CommandLineState& sw, const ChoiceSwitches* choices) {
  return StartWithQuoted(out, capacity, copy) && AppendPathSwitch(out, capacity, " /S ", setup_path) &&
         AppendText(out, capacity, " /DEL") && (sw.launch_choice || AppendText(out, capacity, " /N")) &&
         (!sw.continue_on_data_error || AppendText(out, capacity, " /R")) &&
         (!sw.force || AppendText(out, capacity, " /F")) && (!sw.quiet || AppendText(out, capacity, " /Q")) &&
         (!sw.folder_given || AppendPathSwitch(out, capacity, " /T", sw.install_folder)) &&
         (sw.log_path[0] == '\0' || AppendPathSwitch(out, capacity, " /L", sw.log_path)) &&
         AppendLanguage(out, capacity, sw) && AppendChoices(out, capacity, choices);
}

bool BuildAfterRestartCommand(char* out, size_t capacity, const char* copy, int language,
                              bool launch_choice, const ChoiceState* choices, const char* folder) {
  if (language < 0) language = 0;
  return StartWithQuoted(out, capacity, copy) && AppendText(out, capacity, " /B") &&
         AppendNumber(out, capacity, static_cast<unsigned long>(language) + 1) &&
         AppendText(out, capacity, " /DEL") && (launch_choice || AppendText(out, capacity, " /N")) &&
         (choices == nullptr || !choices->catalog.present ||
          (AppendText(out, capacity, " /CHOICES=") && AppendNumber(out, capacity, choices->components) &&
           AppendText(out, capacity, ",") && AppendNumber(out, capacity, choices->tasks))) &&
         (folder == nullptr || *folder == '\0' || AppendPathSwitch(out, capacity, " /T", folder));
}

}  // namespace tarnix
