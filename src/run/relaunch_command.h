// The command lines the setup program writes for a copy of itself. Both
// quote the copy's path, which may hold spaces (a profile's temporary folder),
// so that the system never guesses where the program name ends.
#pragma once

#include <cstddef>

#include "common/setup_state.h"

namespace tarnix {

// "COPY" /S "SETUP" /DEL, then the user's switches (/N /R /F /Q /T"..."
// /L"..." /LANG=..., and the choice switches when choices is given): the
// relaunched copy reads the Package from SETUP and runs as this run was asked
// to. False when the command does not fit into capacity bytes, or a value
// holds a quote that the copy would read differently.
bool BuildRelaunchCommand(char* out, size_t capacity, const char* copy, const char* setup_path,
                          const CommandLineState& switches, const ChoiceSwitches* choices = nullptr);
// "COPY" /B<language + 1> /DEL, then " /N" when the launch choice is off,
// " /CHOICES=<components>,<tasks>" when the Package offers choices and
// /T"<folder>" when a folder is given: what runs after the restart is what
// the user chose, not the defaults, and from where it was installed.
bool BuildAfterRestartCommand(char* out, size_t capacity, const char* copy, int language,
                              bool launch_choice, const ChoiceState* choices = nullptr,
                              const char* folder = nullptr);

}  // namespace tarnix
