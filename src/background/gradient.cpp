#include "background/gradient.h"

#include "common/byte_reader.h"

namespace tarnix {

namespace {

// Signed 32-bit multiplication that wraps like the machine's instead of
// overflowing into undefined behaviour.
int32_t WrappingProduct(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

int32_t Channel(uint32_t colour, int shift) { return static_cast<int32_t>((colour >> shift) & 0xFF); }

uint32_t BlendChannel(uint32_t top, uint32_t bottom, int shift, int32_t y2, int32_t h2) {
  int32_t t = Channel(top, shift);
  int32_t numerator = WrappingProduct(y2, Channel(bottom, shift) - t);
  // h2 is never 0 here; -1 only after wrapping, where the quotient wraps too.
  int32_t quotient = h2 == -1 ? WrappingProduct(numerator, -1) : numerator / h2;
  uint32_t value = static_cast<uint32_t>(t) + static_cast<uint32_t>(quotient);
  return (value & 0xFF) << shift;
}

}  // namespace

uint32_t GradientRowColour(uint32_t top, uint32_t bottom, int32_t y, int32_t height) {
  if (height <= 0) return top & 0x00FFFFFF;
  int32_t row = y < height ? y : height;
  int32_t y2 = WrappingProduct(row, row);
  int32_t h2 = WrappingProduct(height, height);
  if (h2 == 0) return top & 0x00FFFFFF;  // only a height of a multiple of 65536
  return BlendChannel(top, bottom, 0, y2, h2) | BlendChannel(top, bottom, 8, y2, h2) |
         BlendChannel(top, bottom, 16, y2, h2);
}

void BandColours(uint32_t top, uint32_t bottom, int32_t y0, int32_t height, uint32_t out[8]) {
  for (int k = 0; k < kBandRows; ++k) {
    // Rows past the height all take the bottom colour, so the sum may stop
    // growing once it passes the height; that also keeps it from wrapping.
    int32_t y = y0 > height - kBandRows * k ? height : y0 + kBandRows * k;
    out[k] = GradientRowColour(top, bottom, y, height);
  }
}

void BuildBandPattern(const uint32_t colours[8], uint8_t out[kPatternDibSize]) {
  for (size_t i = 0; i < kPatternDibSize; ++i) out[i] = 0;
  PutU32(out + 0, kPatternHeaderSize);  // biSize
  PutU32(out + 4, kBandRows);           // biWidth
  PutU32(out + 8, kBandRows);           // biHeight: bottom-up
  PutU16(out + 12, 1);                  // biPlanes
  PutU16(out + 14, 24);                 // biBitCount
  PutU32(out + 20, kPatternPixelsSize);  // biSizeImage
  uint8_t* pixel = out + kPatternHeaderSize;
  for (int i = 0; i < kBandRows; ++i) {
    for (int j = 0; j < kBandRows; ++j) {
      uint32_t c = colours[kDitherTable[i][j]];
      *pixel++ = static_cast<uint8_t>(c >> 16);  // blue
      *pixel++ = static_cast<uint8_t>(c >> 8);   // green
      *pixel++ = static_cast<uint8_t>(c);        // red
    }
  }
}

uint32_t BandPixelColour(uint32_t top, uint32_t bottom, int32_t x, int32_t y, int32_t height) {
  int32_t y0 = y - y % kBandRows;
  uint32_t colours[8];
  BandColours(top, bottom, y0, height, colours);
  int stored_row = kBandRows - 1 - y % kBandRows;
  return colours[kDitherTable[stored_row][x % kBandRows]];
}

}  // namespace tarnix
