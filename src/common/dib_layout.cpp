#include "common/dib_layout.h"

namespace tarnix {

namespace {

constexpr uint32_t kUncompressed = 0;  // BI_RGB

bool KnownBitCount(uint16_t bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

}  // namespace

bool DibView::ColourEntry(uint32_t i, uint32_t* colour) const {
  if (!valid() || i >= colour_count) return false;
  const uint8_t* q = info + kBitmapInfoHeaderSize + 4u * i;  // blue, green, red, reserved
  *colour = static_cast<uint32_t>(q[2]) | (static_cast<uint32_t>(q[1]) << 8) |
            (static_cast<uint32_t>(q[0]) << 16);
  return true;
}

bool ReadPackedDib(ByteView bytes, DibView* out) {
  *out = DibView{};
  uint32_t header_size = 0, compression = 0, used = 0;
  int32_t width = 0, height = 0;
  uint16_t bits = 0;
  if (!bytes.U32(0, &header_size) || header_size != kBitmapInfoHeaderSize ||
      !bytes.Has(0, kBitmapInfoHeaderSize) || !bytes.I32(4, &width) || !bytes.I32(8, &height) ||
      !bytes.U16(14, &bits) || !bytes.U32(16, &compression) || !bytes.U32(32, &used))
    return false;
  if (width <= 0 || height <= 0 || !KnownBitCount(bits) || compression != kUncompressed)
    return false;

  uint64_t colours = bits > 8 ? 0 : (used != 0 ? used : (1u << bits));
  uint64_t stride = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
  uint64_t table_end = kBitmapInfoHeaderSize + 4 * colours;
  uint64_t rows = stride * static_cast<uint64_t>(height);
  if (table_end > bytes.size || rows > bytes.size - table_end) return false;

  out->info = bytes.data;
  out->bits = bytes.data + table_end;
  out->width = width;
  out->height = height;
  out->bit_count = bits;
  out->colour_count = static_cast<uint32_t>(colours);
  out->stride = static_cast<uint32_t>(stride);
  out->bits_size = static_cast<size_t>(rows);
  return true;
}

bool ReadBitmapFile(ByteView bytes, DibView* out) {
  *out = DibView{};
  if (bytes.size < kBitmapFileHeadSize) return false;
  return ReadPackedDib(ByteView{bytes.data + kBitmapFileHeadSize, bytes.size - kBitmapFileHeadSize},
                       out);
}

bool DibPaletteEntries(const DibView& dib, uint8_t entries[kPaletteEntries][4]) {
  if (!dib.valid() || dib.bit_count != 8) return false;
  for (uint32_t i = 0; i < kPaletteEntries; ++i) {
    uint32_t c = 0;
    (void)dib.ColourEntry(i, &c);  // entries the table lacks stay black
    entries[i][0] = static_cast<uint8_t>(c);
    entries[i][1] = static_cast<uint8_t>(c >> 8);
    entries[i][2] = static_cast<uint8_t>(c >> 16);
    entries[i][3] = (i < 10 || i >= 246) ? kPaletteNoCollapse : 0;
  }
  return true;
}

}  // namespace tarnix
