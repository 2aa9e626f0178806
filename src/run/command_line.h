// The setup program's switches: /B<n>, /DEL, /F, /N, /R, /S<path>, /LANG=<n>, and for
// unattended installations /Q, /T<folder> and /L<log file>.
//
// A switch starts with '/' or '-' and is found by its name in one table
// (command_line.cpp): a letter that takes what follows it (/T"C:\A B",
// /B2), or a word followed by nothing, '=' and a value, or '=' and a quoted
// value (/NAME, /NAME=value, /NAME="a value"). A token that is quoted as a
// whole ("/TC:\A B", as deployment tools and Wine pass an argument with a
// space) is read like the same token without its quotes.
#pragma once

#include "common/setup_state.h"

namespace tarnix {

// Parses the command line (without the program's name) into the state's
// switches and, for /S, its setup path. The first switch that is not
// understood is kept in switches.problem and switches.bad_switch; the
// switches around it still apply.
void ParseCommandLine(SetupState& state, const char* command_line);

// The problem's kind as the log writes it ("unknown switch", ...).
const char* SwitchProblemName(SwitchProblem problem);

}  // namespace tarnix
