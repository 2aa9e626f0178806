// The setup program's switches: /B<n>, /DEL, /F, /N, /R, /S<path>, and for
// unattended installations /Q, /T<folder> and /L<log file>.
#pragma once

#include "common/setup_state.h"

namespace tarnix {

// Parses the command line (without the program's name) into the state's
// switches and, for /S, its setup path.
void ParseCommandLine(SetupState& state, const char* command_line);

}  // namespace tarnix
