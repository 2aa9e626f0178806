// The command line's choices: /COMPONENTS="a,b\c", /TYPE=name,
// /TASKS="x,!y", /GROUP="folder" and /NOGROUP. The switch table stores them;
// they are checked against the Package once it is loaded.
#pragma once

#include <cstddef>

#include "common/setup_state.h"
#include "run/exit_codes.h"

namespace tarnix {

// Stores switch `name` (upper case, without the '/') with its value;
// false when it is none of the choice switches or its value does not fit.
bool StoreChoiceSwitch(SetupState& state, const char* name, const char* value, size_t length);

// Applies the stored switches to the choices the Package starts with.
// 0, or kExitBadCommandLine (logged) for a name the Package does not know,
// a folder name that cannot be one, or a choice switch for a Package that
// offers no such choice.
int ApplyChoiceSwitches(SetupState& state);

}  // namespace tarnix
