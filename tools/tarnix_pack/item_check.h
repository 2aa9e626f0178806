// Decoding one item of a setup for `verify`: the packed data is read from the
// data stream and decoded through fixed buffers, its size, checksum and
// SHA-256 taken as it goes. Memory stays at the buffers' size whatever an item
// announces, so a small hostile setup cannot make verify allocate gigabytes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tarnix_pack/setup_reader.h"

namespace tarnix_pack {

struct ItemCheck {
  uint64_t size = 0;
  uint32_t checksum = 0;
  std::array<uint8_t, 32> digest{};
};

// False with *error when the data cannot be read, is not a sound stream, or
// decodes to another size than item.size (decoding stops once it passes it).
// *volume names the file that holds the item's first byte.
bool DecodeItem(DataStream& stream, const SetupItem& item, ItemCheck* check, std::string* volume,
                std::string* error);

// The digest the setup holds for item index of a language; nullptr when the
// language has no digests chunk or it does not cover the item.
const uint8_t* ItemDigestOf(const SetupLanguage& language, size_t index);

}  // namespace tarnix_pack
