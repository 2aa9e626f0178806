#include "run/relaunch_command.h"

#include "common/text.h"

namespace tarnix {

namespace {
bool StartWithQuoted(char* out, size_t capacity, const char* path) {
  return CopyText(out, capacity, "\"") && AppendText(out, capacity, path) &&
         AppendText(out, capacity, "\"");
}
}  // namespace

bool BuildRelaunchCommand(char* out, size_t capacity, const char* copy, const char* setup_path) {
  return StartWithQuoted(out, capacity, copy) && AppendText(out, capacity, " /S \"") &&
         AppendText(out, capacity, setup_path) && AppendText(out, capacity, "\" /DEL");
}

bool BuildAfterRestartCommand(char* out, size_t capacity, const char* copy, int language,
                              bool launch_choice) {
  if (language < 0) language = 0;
  return StartWithQuoted(out, capacity, copy) && AppendText(out, capacity, " /B") &&
         AppendNumber(out, capacity, static_cast<unsigned long>(language) + 1) &&
         AppendText(out, capacity, " /DEL") && (launch_choice || AppendText(out, capacity, " /N"));
}

}  // namespace tarnix
