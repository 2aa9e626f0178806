// Bounds-checked little-endian reads over a block of bytes.
//
// Package data is outside input: every field is read through these helpers,
// which check that the whole field lies inside the block before touching it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tarnix {

struct ByteView {
  const uint8_t* data = nullptr;
  size_t size = 0;

  bool Has(size_t offset, size_t count) const {
    return offset <= size && size - offset >= count;
  }
  [[nodiscard]] bool U8(size_t offset, uint8_t* out) const {
    if (!Has(offset, 1)) return false;
    *out = data[offset];
    return true;
  }
  [[nodiscard]] bool U16(size_t offset, uint16_t* out) const {
    if (!Has(offset, 2)) return false;
    *out = static_cast<uint16_t>(data[offset] | (data[offset + 1] << 8));
    return true;
  }
  [[nodiscard]] bool U32(size_t offset, uint32_t* out) const {
    if (!Has(offset, 4)) return false;
    *out = static_cast<uint32_t>(data[offset]) |
           (static_cast<uint32_t>(data[offset + 1]) << 8) |
           (static_cast<uint32_t>(data[offset + 2]) << 16) |
           (static_cast<uint32_t>(data[offset + 3]) << 24);
    return true;
  }
  [[nodiscard]] bool I32(size_t offset, int32_t* out) const {
    uint32_t v;
    if (!U32(offset, &v)) return false;
    *out = static_cast<int32_t>(v);
    return true;
  }
  // Reads a field that the caller has already proven to be in range; 0 otherwise.
  uint32_t U32Or0(size_t offset) const {
    uint32_t v = 0;
    return U32(offset, &v) ? v : 0;
  }
  uint16_t U16Or0(size_t offset) const {
    uint16_t v = 0;
    return U16(offset, &v) ? v : 0;
  }
  // Length of the zero-terminated text at offset, or -1 when it is not
  // terminated inside the block.
  ptrdiff_t TextLength(size_t offset) const {
    if (offset >= size) return -1;
    const void* end = std::memchr(data + offset, 0, size - offset);
    if (end == nullptr) return -1;
    return static_cast<const uint8_t*>(end) - (data + offset);
  }
  const char* TextAt(size_t offset) const {
    return reinterpret_cast<const char*>(data + offset);
  }
};

inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

inline void PutU32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace tarnix
