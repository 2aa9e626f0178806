// The pictures of the default theme, drawn in code so that every build makes
// the same bytes (no clock, no randomness, no files), and their containers:
// packed DIBs, the page image table (chunk 5174) and bitmap files (5175).
#pragma once

#include <cstdint>
#include <vector>

#include "package_writer/package_writer.h"

namespace package_writer {

// 8-bit red, green and blue per pixel, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

// Deep blue with soft light and sweeping arcs, for the side panel.
Picture SidePicture(int width, int height);
// A blue tile with an arrow into a tray, on white, for the header.
Picture HeaderPicture(int size);
// Arcs of light for the bottom right corner of a full-screen backdrop whose
// banded gradient (top to bottom colour, as the background window paints it
// on a true-colour display) it continues without a seam on a screen of
// screen_width x screen_height.
Picture BackdropPicture(int width, int height, int screen_width, int screen_height,
                        uint32_t top_colour, uint32_t bottom_colour);

// A 40-byte BITMAPINFOHEADER and 24-bit rows, bottom-up, each padded to 4 bytes.
Bytes PackedDib(const Picture& picture);
// A bitmap file: the 14-byte BITMAPFILEHEADER and the packed DIB.
Bytes BitmapFile(const Picture& picture);
// u32 count, u32 offset of bitmap k at 4 x k, then the packed DIBs.
Bytes BuildPageImageTable(const std::vector<Picture>& pictures);

// The colour the background window gives row y of a client area h rows high.
uint32_t GradientRowColour(uint32_t top, uint32_t bottom, int y, int h);

}  // namespace package_writer
