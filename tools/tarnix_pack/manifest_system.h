// The manifest's [[registry]], [[association]] and [[environment]] tables:
// what the setup writes into the registry and the environment, each undone
// by the uninstaller.
#pragma once

#include <string>
#include <vector>

#include "package_writer/system_entries_writer.h"
#include "tarnix_pack/toml_reader.h"

namespace tarnix_pack {

namespace pw = package_writer;

// The component and task an entry belongs to (empty: none), by name, with
// the line of its table for messages.
struct SystemBinding {
  std::string component, task;
  int line = 0;
};

struct SystemTables {
  std::vector<pw::SystemEntryInput> entries;
  std::vector<SystemBinding> bindings;  // one per entry
  std::vector<pw::OwnedKey> owned_keys;  // removed whole: the RegistryList's keys
};

// install_files: the path below the install folder of every file that goes
// there, as the setup names it ('bin\app.exe'). user_scope: an installation
// for the current user only, which writes nothing for all users.
bool ReadSystemTables(TableReader& top, bool user_scope, const std::vector<std::string>& install_files,
                      Diagnostics& diag, SystemTables* out);

}  // namespace tarnix_pack
