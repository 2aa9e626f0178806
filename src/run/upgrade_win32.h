// A setup for a product that is already installed: it installs into the
// same folder, may refuse to go back to an older version, and afterwards
// removes what the old version installed and the new one does not, so that
// one uninstallation removes everything of both.
#pragma once

#include "common/mem_slot.h"
#include "common/setup_state.h"

namespace tarnix {

struct InstalledProduct {
  bool found = false;
  char folder[kPathCapacity] = {};       // with its trailing backslash
  char version[kPathCapacity] = {};      // DisplayVersion, or empty
  char uninstaller[kPathCapacity] = {};  // from UninstallString
  MemSlot data;                          // the old uninstaller's file, when it could be read whole
};

// Looks up the product's uninstall entry (the current language's product
// name) and reads the old uninstaller's data.
void FindInstalledProduct(SetupState& state, InstalledProduct* out);

// The installed product's folder becomes the install folder of every
// language (the folder page shows it; /T, applied later, still wins). Its
// give-back records carry over into the new uninstall data. What the new
// version drops goes when the finishing step has succeeded
// (RemoveWhatTheNewVersionDropped, before the finish page): installed must
// live until then.
void TakeOverInstalledProduct(SetupState& state, const InstalledProduct& installed);

// True when the Package refuses a downgrade and the installed version is
// newer than its own; says so (a message without /Q) and logs it.
bool RefusesDowngrade(SetupState& state, const InstalledProduct& installed);

// After a successful installation over an older one: files, folders and
// shortcuts of the old uninstall data that the new data does not name go;
// shared counts that both raised are lowered once. One in use goes at the
// next restart, which the run then needs.
void RemoveWhatTheNewVersionDropped(SetupState& state, const InstalledProduct& installed);

}  // namespace tarnix
