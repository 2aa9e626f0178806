// The command line parser over arbitrary text.
#include <cstring>
#include <memory>

#include "run/command_line.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A buffer of the input's exact size, so that a read past its end is one
  // past an allocation (a string's inline buffer would hide it).
  std::unique_ptr<char[]> line(new char[size + 1]);
  std::memcpy(line.get(), data, size);
  line[size] = '\0';
  SetupState* state = new SetupState;
  ParseCommandLine(*state, line.get());
  if (state->setup_path[sizeof state->setup_path - 1] != '\0') __builtin_trap();
  if (state->switches.install_folder[kPathCapacity - 1] != '\0') __builtin_trap();
  if (state->switches.log_path[kPathCapacity - 1] != '\0') __builtin_trap();
  if (state->switches.after_restart < 0 || state->switches.after_restart > 99) __builtin_trap();
  if (state->switches.bad_switch[sizeof state->switches.bad_switch - 1] != '\0') __builtin_trap();
  if ((state->switches.problem == SwitchProblem::kNone) != (state->switches.bad_switch[0] == '\0'))
    __builtin_trap();
  delete state;
  return 0;
}
