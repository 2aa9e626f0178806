#include <gtest/gtest.h>

#include "background/gradient.h"
#include "common/byte_reader.h"

namespace tarnix {
namespace {

struct RowCase {
  uint32_t top, bottom;
  int32_t y, height;
  uint32_t expected;
};

TEST(GradientTest, RowColours) {
  const RowCase cases[] = {
      {0x000000, 0xFFFFFF, 0, 768, 0x000000},    // first row: the top colour
      {0x000000, 0xFFFFFF, 768, 768, 0xFFFFFF},  // row H: exactly the bottom colour
      {0x000000, 0xFFFFFF, 900, 768, 0xFFFFFF},  // below H: held at the bottom
      // 384^2 * 255 / 768^2 = 63.75: quadratic, slow near the top.
      {0x000000, 0xFFFFFF, 384, 768, 0x3F3F3F},
      // Falling channel: 255 - 63.75 truncates toward zero to 192, not 191.
      {0xFF0000, 0x000000, 384, 768, 0xC00000},
      {0x123456, 0x654321, 1, 1, 0x654321},
      // The colour's top byte takes no part.
      {0x02000000, 0x01FFFFFF, 768, 768, 0xFFFFFF},
      // No height to blend over: the top colour, no division by zero.
      {0x123456, 0xFFFFFF, 0, 0, 0x123456},
      {0x123456, 0xFFFFFF, 5, -3, 0x123456},
      // Wrapping 32-bit products on an absurd height, taken modulo 256.
      {0x000000, 0x0000FF, 50000, 50000, 0x0000FF},
      {0x000000, 0xFFFFFF, 10, 65536, 0x000000},
  };
  for (const RowCase& c : cases) {
    EXPECT_EQ(GradientRowColour(c.top, c.bottom, c.y, c.height), c.expected)
        << std::hex << c.top << " " << c.bottom << std::dec << " y " << c.y << " H " << c.height;
  }
}

TEST(GradientTest, MixedChannelRow) {
  // Row 8 of 16 is a quarter of the way: red 0xFF -> 0x00 gives 0xC0 (255 -
  // 63.75), green 0x00 -> 0x80 gives 0x20, blue 0x40 -> 0x40 stays.
  EXPECT_EQ(GradientRowColour(0x4000FF, 0x408000, 8, 16), 0x4020C0u);
}

TEST(GradientTest, BandsTakeRowsEightApartAndHoldTheBottom) {
  uint32_t c[8];
  BandColours(0x000000, 0xFFFFFF, 0, 768, c);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(c[k], GradientRowColour(0, 0xFFFFFF, 8 * k, 768)) << k;
  EXPECT_EQ(c[0], 0u);
  EXPECT_NE(c[7], c[6]);

  // The last band of a 100-row area: row 96, then the bottom colour.
  BandColours(0x000000, 0xFFFFFF, 96, 100, c);
  EXPECT_EQ(c[0], GradientRowColour(0, 0xFFFFFF, 96, 100));
  for (int k = 1; k < 8; ++k) EXPECT_EQ(c[k], 0xFFFFFFu) << k;

  // A band near the largest row number does not overflow.
  BandColours(0x000000, 0x0000FF, 0x7FFFFFF8, 0x7FFFFFFF, c);
  EXPECT_EQ(c[7], GradientRowColour(0, 0xFF, 0x7FFFFFFF, 0x7FFFFFFF));
}

TEST(GradientTest, PatternBitmapLayout) {
  // Colour k: blue 0x10 + k, green 0x20 + k, red 0x30 + k.
  uint32_t colours[8];
  for (uint32_t k = 0; k < 8; ++k) colours[k] = ((0x10 + k) << 16) | ((0x20 + k) << 8) | (0x30 + k);
  uint8_t dib[kPatternDibSize];
  BuildBandPattern(colours, dib);
  EXPECT_EQ(kPatternDibSize, 232u);
  EXPECT_EQ(GetU32(dib + 0), 40u);
  EXPECT_EQ(GetU32(dib + 4), 8u);
  EXPECT_EQ(GetU32(dib + 8), 8u);  // positive: bottom-up
  EXPECT_EQ(dib[12] | dib[13] << 8, 1);
  EXPECT_EQ(dib[14] | dib[15] << 8, 24);
  EXPECT_EQ(GetU32(dib + 16), 0u);  // uncompressed

  struct Pixel {
    int row, column, colour;
  };
  // Entries of the dither table, rows in storage order.
  const Pixel pixels[] = {{0, 0, 0}, {0, 1, 3}, {0, 7, 6}, {1, 0, 7}, {3, 2, 0},
                          {4, 3, 0}, {5, 1, 0}, {6, 2, 7}, {7, 7, 7}, {7, 0, 5}};
  for (const Pixel& p : pixels) {
    const uint8_t* q = dib + 40 + 24 * p.row + 3 * p.column;
    EXPECT_EQ(q[0], 0x10 + p.colour) << p.row << "," << p.column;  // blue first
    EXPECT_EQ(q[1], 0x20 + p.colour);
    EXPECT_EQ(q[2], 0x30 + p.colour);
  }
}

TEST(GradientTest, ScreenPixelsOfABand) {
  // The lowest row of a band on screen is stored row 0; x and y repeat
  // every 8 pixels.
  auto row = [](int32_t y) { return GradientRowColour(0, 0xFFFFFF, y, 768); };
  EXPECT_EQ(BandPixelColour(0, 0xFFFFFF, 0, 7, 768), row(0));        // stored (0,0): 0
  EXPECT_EQ(BandPixelColour(0, 0xFFFFFF, 1, 7, 768), row(24));       // stored (0,1): 3
  EXPECT_EQ(BandPixelColour(0, 0xFFFFFF, 1, 0, 768), row(16));       // stored (7,1): 2
  EXPECT_EQ(BandPixelColour(0, 0xFFFFFF, 15, 400, 768), row(400 + 0 * 8 + 56));  // stored (7,7): 7
  EXPECT_EQ(BandPixelColour(0, 0xFFFFFF, 8 + 2, 8 + 4, 768), row(8 + 0));  // stored (3,2): 0
  EXPECT_EQ(BandPixelColour(0, 0xFFFFFF, 5, 767, 768), row(768));    // last band: bottom
}

}  // namespace
}  // namespace tarnix
