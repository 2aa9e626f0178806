#include "wizard/closing_text.h"

#include <cstdint>

namespace tarnix {

namespace {

// The text is kept scrambled, so that it cannot be changed in the image by
// a plain search and replace: each byte is combined with a key that turns
// right by one bit before every byte. The last stored byte ends the text.
constexpr uint8_t kFirstKey = 0xA5;
constexpr char kPlain[] = "Setup has ended. You can close this window now.";
constexpr size_t kStoredSize = sizeof kPlain;

constexpr uint8_t RotateRight(uint8_t key) { return static_cast<uint8_t>((key >> 1) | (key << 7)); }

struct Scrambled {
  uint8_t bytes[kStoredSize] = {};
};

constexpr Scrambled Scramble() {
  Scrambled s;
  uint8_t key = kFirstKey;
  for (size_t i = 0; i < kStoredSize; ++i) {
    key = RotateRight(key);
    s.bytes[i] = static_cast<uint8_t>(static_cast<uint8_t>(kPlain[i]) ^ key);
  }
  return s;
}

constexpr Scrambled kStored = Scramble();

}  // namespace

void ClosingText(char* out, size_t capacity) {
  if (capacity == 0) return;
  uint8_t key = kFirstKey;
  size_t n = 0;
  for (; n + 1 < kStoredSize && n + 1 < capacity; ++n) {
    key = RotateRight(key);
    out[n] = static_cast<char>(kStored.bytes[n] ^ key);
  }
  out[n] = '\0';
}

}  // namespace tarnix
