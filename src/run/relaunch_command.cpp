#include "run/relaunch_command.h"

#include "common/text.h"

namespace tarnix {

namespace {
bool StartWithQuoted(char* out, size_t capacity, const char* path) {
  return CopyText(out, capacity, "\"") && AppendText(out, capacity, path) &&
         AppendText(out, capacity, "\"");
}

bool AppendPathSwitch(char* out, size_t capacity, const char* name, const char* path) {
  return AppendText(out, capacity, name) && AppendText(out, capacity, "\"") && AppendText(out, capacity, path) &&
         AppendText(out, capacity, "\"");
}
}  // namespace

bool BuildRelaunchCommand(char* out, size_t capacity, const char* copy, const char* setup_path,
                          const CommandLineState& sw) {
  return StartWithQuoted(out, capacity, copy) && AppendPathSwitch(out, capacity, " /S ", setup_path) &&
         AppendText(out, capacity, " /DEL") && (sw.launch_choice || AppendText(out, capacity, " /N")) &&
         (!sw.continue_on_data_error || AppendText(out, capacity, " /R")) &&
         (!sw.force || AppendText(out, capacity, " /F")) && (!sw.quiet || AppendText(out, capacity, " /Q")) &&
         (!sw.folder_given || AppendPathSwitch(out, capacity, " /T", sw.install_folder)) &&
         (sw.log_path[0] == '\0' || AppendPathSwitch(out, capacity, " /L", sw.log_path));
}

bool BuildAfterRestartCommand(char* out, size_t capacity, const char* copy, int language,
                              bool launch_choice) {
  if (language < 0) language = 0;
  return StartWithQuoted(out, capacity, copy) && AppendText(out, capacity, " /B") &&
         AppendNumber(out, capacity, static_cast<unsigned long>(language) + 1) &&
         AppendText(out, capacity, " /DEL") && (launch_choice || AppendText(out, capacity, " /N"));
}

}  // namespace tarnix
