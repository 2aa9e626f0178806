// The background's vertical gradient: the colour of each row and the 8 x 8
// dithered pattern with which a band of eight rows is painted.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarnix {

// Colour numbers of the 8 x 8 pattern, rows in storage order (the pattern
// is a bottom-up bitmap, so stored row 0 is the lowest row of a band). A
// pixel takes colour number k, the colour of row y0 + 8k of its band.
constexpr uint8_t kDitherTable[8][8] = {
    {0, 3, 1, 4, 2, 5, 3, 6}, {7, 4, 6, 3, 5, 2, 4, 1}, {2, 5, 3, 6, 4, 7, 5, 0},
    {1, 6, 0, 5, 7, 4, 6, 3}, {4, 7, 5, 0, 6, 1, 7, 2}, {3, 0, 2, 7, 1, 6, 0, 5},
    {6, 1, 7, 2, 0, 3, 1, 4}, {5, 2, 4, 1, 3, 0, 2, 7},
};

constexpr int kBandRows = 8;
constexpr size_t kPatternHeaderSize = 40;
constexpr size_t kPatternPixelsSize = 192;  // 8 rows of 8 pixels, 3 bytes each
constexpr size_t kPatternDibSize = kPatternHeaderSize + kPatternPixelsSize;

// Colour (0x00BBGGRR) of row y of a client area of the given height, going
// from top at row 0 to bottom at row height and below. Each channel is
// top + min(y, height)^2 * (bottom - top) / height^2 in wrapping signed
// 32-bit arithmetic, truncated toward zero and taken modulo 256. A height
// of 0 or less has no rows to blend over: every row is the top colour.
uint32_t GradientRowColour(uint32_t top, uint32_t bottom, int32_t y, int32_t height);

// The eight colours of the band that starts at row y0: colour k is the row
// colour of y0 + 8k (limited to the height by the formula).
void BandColours(uint32_t top, uint32_t bottom, int32_t y0, int32_t height, uint32_t out[8]);

// The packed device-independent bitmap of a band's pattern: a 40-byte
// header (8 x 8, one plane, 24 bits, uncompressed, bottom-up) and 192 bytes
// of blue-green-red pixels coloured by kDitherTable.
void BuildBandPattern(const uint32_t colours[8], uint8_t out[kPatternDibSize]);

// The colour a band pattern shows at client pixel (x, y), with the brush
// origin at 0,0: what the screen should hold there.
uint32_t BandPixelColour(uint32_t top, uint32_t bottom, int32_t x, int32_t y, int32_t height);

}  // namespace tarnix
