// The command line parser over arbitrary text.
#include <string>

#include "run/command_line.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  SetupState* state = new SetupState;
  ParseCommandLine(*state, line.c_str());
  if (state->setup_path[sizeof state->setup_path - 1] != '\0') __builtin_trap();
  if (state->switches.install_folder[kPathCapacity - 1] != '\0') __builtin_trap();
  if (state->switches.log_path[kPathCapacity - 1] != '\0') __builtin_trap();
  if (state->switches.after_restart < 0 || state->switches.after_restart > 99) __builtin_trap();
  delete state;
  return 0;
}
