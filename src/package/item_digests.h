// ItemDigests (chunk 6110): the SHA-256 of every file item's data, in the
// order of the language's file list. The chunk lies in the setup file, which
// its signature covers; volume files do not, and the digests are what makes
// a replaced volume fail instead of installing someone else's code.
//
// Layout: u32 count, then count digests of 32 bytes. An all-zero digest
// stands for an item without data (a folder, a file left on the medium).
#pragma once

#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

constexpr uint32_t kItemDigestSize = 32;

// True when the chunk holds exactly its count of digests.
bool CheckItemDigests(ByteView chunk);
// The digest of item index, or an empty view when the chunk has none for it.
ByteView ItemDigest(ByteView chunk, uint32_t index);

}  // namespace tarnix
