// The command line parser over arbitrary text.
#include <cstring>
#include <memory>

#include "run/command_line.h"
#include "run/relaunch_command.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A buffer of the input's exact size, so that a read past its end is one
  // past an allocation (a string's inline buffer would hide it).
  std::unique_ptr<char[]> line(new char[size + 1]);
  std::memcpy(line.get(), data, size);
  line[size] = '\0';
  SetupState* state = new SetupState;
  ChoiceState* choices = new ChoiceState;
  state->choices = choices;
  ParseCommandLine(*state, line.get());
  if (state->setup_path[sizeof state->setup_path - 1] != '\0') __builtin_trap();
  if (state->switches.install_folder[kPathCapacity - 1] != '\0') __builtin_trap();
  if (state->switches.log_path[kPathCapacity - 1] != '\0') __builtin_trap();
  if (state->switches.after_restart < 0 || state->switches.after_restart > 99) __builtin_trap();
  if (state->switches.bad_switch[sizeof state->switches.bad_switch - 1] != '\0') __builtin_trap();
  if ((state->switches.problem == SwitchProblem::kNone) != (state->switches.bad_switch[0] == '\0'))
    __builtin_trap();
  // A copy started with the relaunch command reads back every switch.
  static char command[8192];
  const char copy[] = "C:\\T\\_inst1.exe";
  if (state->switches.problem == SwitchProblem::kNone &&
      BuildRelaunchCommand(command, sizeof command, copy, state->setup_path, state->switches, &choices->switches)) {
    SetupState* again = new SetupState;
    ChoiceState* again_choices = new ChoiceState;
    again->choices = again_choices;
    ParseCommandLine(*again, command + sizeof copy + 2);
    const CommandLineState &a = state->switches, &b = again->switches;
    const ChoiceSwitches &x = choices->switches, &y = again_choices->switches;
    if (b.problem != SwitchProblem::kNone || std::strcmp(state->setup_path, again->setup_path) != 0 ||
        a.force != b.force || a.launch_choice != b.launch_choice || a.quiet != b.quiet ||
        a.continue_on_data_error != b.continue_on_data_error || a.folder_given != b.folder_given ||
        std::strcmp(a.install_folder, b.install_folder) != 0 || std::strcmp(a.log_path, b.log_path) != 0 ||
        a.language_given != b.language_given || a.language_is_id != b.language_is_id ||
        a.language_value != b.language_value || x.components_given != y.components_given ||
        x.type_given != y.type_given || x.tasks_given != y.tasks_given || x.group_given != y.group_given ||
        x.no_group != y.no_group || std::strcmp(x.components, y.components) != 0 ||
        std::strcmp(x.type, y.type) != 0 || std::strcmp(x.tasks, y.tasks) != 0 || std::strcmp(x.group, y.group) != 0)
      __builtin_trap();
    delete again_choices;
    delete again;
  }
  delete choices;
  delete state;
  return 0;
}
