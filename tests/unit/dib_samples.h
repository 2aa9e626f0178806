// Packed bitmaps for tests: a 40-byte header, a colour table and zeroed rows,
// with every field settable so that broken layouts are easy to make.
#pragma once

#include <cstdint>
#include <vector>

namespace tarnix::testing {

struct DibFields {
  uint32_t header_size = 40;
  int32_t width = 3;
  int32_t height = 2;
  uint16_t bit_count = 8;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
  uint32_t table_entries = 256;  // entries actually written
  uint32_t row_bytes = 0;        // bytes of rows written; 0 = exactly what fits
};

inline void Put32At(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t RowsSize(const DibFields& s) {
  if (s.width <= 0) return 0;
  uint64_t stride = ((static_cast<uint64_t>(s.width) * s.bit_count + 31) / 32) * 4;
  return static_cast<uint32_t>(stride * static_cast<uint64_t>(s.height < 0 ? -s.height : s.height));
}

// Table entry i is blue i, green 2i, red 3i (each modulo 256).
inline std::vector<uint8_t> MakeDib(const DibFields& s) {
  std::vector<uint8_t> b(40, 0);
  Put32At(b, 0, s.header_size);
  Put32At(b, 4, static_cast<uint32_t>(s.width));
  Put32At(b, 8, static_cast<uint32_t>(s.height));
  b[12] = 1;
  b[14] = static_cast<uint8_t>(s.bit_count);
  b[15] = static_cast<uint8_t>(s.bit_count >> 8);
  Put32At(b, 16, s.compression);
  Put32At(b, 32, s.colours_used);
  for (uint32_t i = 0; i < s.table_entries; ++i) {
    b.push_back(static_cast<uint8_t>(i));
    b.push_back(static_cast<uint8_t>(2 * i));
    b.push_back(static_cast<uint8_t>(3 * i));
    b.push_back(0);
  }
  b.resize(b.size() + (s.row_bytes ? s.row_bytes : RowsSize(s)), 0);
  return b;
}

// The same bitmap behind a 14-byte file head.
inline std::vector<uint8_t> MakeBitmapFile(const DibFields& s) {
  std::vector<uint8_t> dib = MakeDib(s);
  std::vector<uint8_t> file = {'B', 'M'};
  file.resize(14, 0);
  Put32At(file, 2, static_cast<uint32_t>(14 + dib.size()));
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

}  // namespace tarnix::testing
