// A checked view of a device-independent bitmap held in a block of bytes:
// either packed (the 40-byte BITMAPINFOHEADER at offset 0) or a bitmap file
// (a 14-byte file head first). Every part that drawing code hands to the
// system, header, colour table and pixel rows, is proven to lie inside the
// block before the view is valid.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

constexpr size_t kBitmapFileHeadSize = 14;
constexpr size_t kBitmapInfoHeaderSize = 40;
constexpr int kPaletteEntries = 256;
constexpr uint8_t kPaletteNoCollapse = 0x04;  // PC_NOCOLLAPSE

struct DibView {
  const uint8_t* info = nullptr;  // the BITMAPINFOHEADER, followed by the colour table
  const uint8_t* bits = nullptr;  // the first (lowest) pixel row
  int32_t width = 0;
  int32_t height = 0;  // positive: rows stored bottom-up
  uint16_t bit_count = 0;
  uint32_t colour_count = 0;  // entries of the colour table
  uint32_t stride = 0;        // bytes per row, a multiple of 4
  size_t bits_size = 0;       // stride * height

  bool valid() const { return info != nullptr; }
  // Entry i of the colour table as 0x00BBGGRR; false beyond the table.
  bool ColourEntry(uint32_t i, uint32_t* colour) const;
};

// Reads a packed bitmap (header at offset 0). Accepts only what the system
// can draw from these bytes alone: a 40-byte header, positive width and
// height, 1, 4, 8, 16, 24 or 32 bits per pixel, no compression, and a
// colour table and rows that fit the block. False leaves *out invalid.
bool ReadPackedDib(ByteView bytes, DibView* out);
// The same for a bitmap file: the header follows the 14-byte file head.
bool ReadBitmapFile(ByteView bytes, DibView* out);

// The colours of a logical palette for an 8-bit bitmap, as 256 entries of
// red, green, blue and flags: entry i from colour-table entry i (black
// where the table is shorter), the twenty static entries 0-9 and 246-255
// marked not to collapse. False for other bit counts.
bool DibPaletteEntries(const DibView& dib, uint8_t entries[kPaletteEntries][4]);

}  // namespace tarnix
