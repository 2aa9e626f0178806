// SHA-256 of the file data, for the item digests that authenticate volume
// files. Small plain rounds, and the processor's SHA instructions where it
// has them (about four times as fast: the decoding workers hash every
// installed byte).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

constexpr size_t kSha256Size = 32;

// Lets the hash use the processor's SHA instructions when it has them.
// They work on the XMM registers, which only the Win32 start-up can tell
// the system saves (`system_saves_xmm`), so they stay off until then.
void UseShaInstructions(bool system_saves_xmm);
bool UsingShaInstructions();

class Sha256 {
 public:
  Sha256();
  void Update(const uint8_t* bytes, size_t n);
  // The digest of everything given; the object is spent afterwards.
  void Finish(uint8_t digest[kSha256Size]);

 private:
  void Blocks(const uint8_t* p, size_t count);
  uint32_t h_[8];
  uint8_t pending_[64];
  size_t used_ = 0;
  uint64_t length_ = 0;
};

}  // namespace tarnix
