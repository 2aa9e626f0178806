// The uninstaller's command line parser over arbitrary text, from a buffer of
// the input's exact size (a read past the end is one past an allocation).
#include <cstring>
#include <memory>

#include "uninstall/uninstall_command_line.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<char[]> line(new char[size + 1]);
  std::memcpy(line.get(), data, size);
  line[size] = '\0';
  UninstallSwitches switches;
  bool ok = ParseUninstallCommandLine(line.get(), &switches);
  if (switches.original_path[sizeof switches.original_path - 1] != '\0') __builtin_trap();
  // /KEEP belongs to /CLEANUP.
  if (ok && switches.keep && !switches.cleanup) __builtin_trap();
  return 0;
}
