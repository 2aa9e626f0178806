// Starting a program without letting the system guess which one.
//
// The program is named twice: as the application, by its full path, and as
// the command line's first token, in quotes. Without short names on a volume
// an unquoted "D:\My Apps\app.exe" would start D:\My.exe. No handles are
// inherited: the setup's open files (its own Package, targets) stay its own.
#pragma once

namespace tarnix {

// Starts application with command_line (a writable, zero-ended buffer that
// begins with the quoted path). With wait, returns once the process ended,
// its exit code in *exit_code when given, or after wait_ms with the process
// still running (the code then STILL_ACTIVE). False when it could not be started.
bool StartProcess(const char* application, char* command_line, int show_command, bool wait,
                  unsigned long* exit_code = nullptr, unsigned long wait_ms = 0xFFFFFFFFul);

}  // namespace tarnix
