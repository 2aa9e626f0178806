// Registry access shared by writing and undoing system changes: the 32- and
// 64-bit views, how much of a key existed, and removing empty keys.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "common/mem_slot.h"

namespace tarnix {

constexpr int kMaxChangeKeyDepth = 32;

// The access bit that selects the view on 64-bit Windows; 0 elsewhere (older
// systems refuse the bits).
REGSAM ViewAccess(uint8_t view);

// The number of leading components of key that exist below root.
int ExistingDepth(HKEY root, const char* key, REGSAM view);

// Removes key and then its parents while they hold neither values nor
// subkeys, keeping the first keep_depth components.
void RemoveEmptyKeys(HKEY root, const char* key, int keep_depth, REGSAM view);

// Removes key with everything below it.
bool DeleteKeyWithSubkeys(HKEY root, const char* key, REGSAM view);

// The data of a value into *out with two zero bytes after it; false when
// the value is missing.
bool QueryValue(HKEY key, const char* name, DWORD* type, MemSlot* out, DWORD* size);

// The environment variables' key of a scope.
HKEY EnvironmentRoot(uint8_t scope);
const char* EnvironmentKey(uint8_t scope);

// Tells the running programs that the environment changed, waiting at most
// a few seconds for each that does not answer.
void BroadcastEnvironmentChange();
void NotifyAssociationChange();

}  // namespace tarnix
