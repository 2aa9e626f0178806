// Whether a decoded file is the one the builder packed: its SHA-256 against
// the item's digest in the setup file. The size and checksum beside each item
// catch damage; only the digest catches a volume file made to deceive.
#pragma once

#include <cstdint>

#include "common/file_ops.h"
#include "common/setup_state.h"

namespace tarnix {

enum class Authenticity {
  kUnchecked,  // the Package has no digests (an older build): as before
  kAuthentic,
  kForged,  // no match, or no digest for the item although the Package has them
};

// True when the current language's file list has digests.
bool HasItemDigests(const SetupState& state);
// Reads file from offset skip to its end through a fixed buffer (the
// uninstaller item's file starts with the program image, which the digest
// leaves out). index is the item's place in the current language's file list.
Authenticity CheckItemAuthenticity(const SetupState& state, uint32_t index, FileHandle file, uint64_t skip);
// The same for a digest made of the decoded bytes before they were written.
Authenticity CompareItemDigest(const SetupState& state, uint32_t index, const uint8_t* actual);

}  // namespace tarnix
