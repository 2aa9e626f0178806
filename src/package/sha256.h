// SHA-256 of the file data, for the item digests that authenticate volume
// files. Small rather than fast: the setup hashes each file once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

constexpr size_t kSha256Size = 32;

class Sha256 {
 public:
  Sha256();
  void Update(const uint8_t* bytes, size_t n);
  // The digest of everything given; the object is spent afterwards.
  void Finish(uint8_t digest[kSha256Size]);

 private:
  void Block(const uint8_t* p);
  uint32_t h_[8];
  uint8_t pending_[64];
  size_t used_ = 0;
  uint64_t length_ = 0;
};

}  // namespace tarnix
