// Geometry and colours of the panels' decorations: etched lines, sunken
// frames and the header and side bitmaps.
#pragma once

#include <cstdint>

#include "common/byte_reader.h"
#include "common/dib_layout.h"

namespace tarnix {

namespace decoration_flags {
constexpr uint32_t kSideLine = 0x010;
constexpr uint32_t kSideBitmapCentred = 0x020;
constexpr uint32_t kSideFrame = 0x040;
constexpr uint32_t kHeaderLine = 0x100;
constexpr uint32_t kHeaderBitmapCentred = 0x200;
constexpr uint32_t kHeaderFrame = 0x400;
constexpr uint32_t kHeaderBitmapRight = 0x800;
constexpr uint32_t kButtonBarLine = 0x1;  // in the settings' second flags
}  // namespace decoration_flags

struct EdgeRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct EdgeColours {
  uint32_t shadow = 0;
  uint32_t highlight = 0;
};

// The colours of lines and frames on a panel of the given base colour: the
// system's button shadow and highlight when it is unset, else the base with
// each channel halved and white.
EdgeColours EdgeColoursFor(uint32_t base, uint32_t system_shadow, uint32_t system_highlight);

// Where a panel bitmap goes: its top-left corner and the frame around it.
struct BitmapPlace {
  int32_t x = 0, y = 0;
  EdgeRect frame;
};
BitmapPlace HeaderBitmapPlace(uint32_t flags, int32_t width, int32_t height, int32_t bitmap_width,
                              int32_t bitmap_height);
BitmapPlace SideBitmapPlace(uint32_t flags, int32_t width, int32_t height, int32_t bitmap_width,
                            int32_t bitmap_height);

// The lines of each panel, in its client coordinates.
EdgeRect HeaderLineRect(int32_t width, int32_t height);
EdgeRect SideLineRect(int32_t width, int32_t height);
EdgeRect ButtonBarLineRect(int32_t width);

// One solid fill of a decoration and whether it takes the shadow colour.
struct EdgeFill {
  EdgeRect rect;
  bool shadow = false;
};
// A sunken frame: top and left in shadow, bottom and right in highlight.
void SunkenFrameFills(const EdgeRect& r, EdgeFill out[4]);
// An etched line: a rectangle exactly 2 pixels wide is a vertical line
// (left column shadow), any other a horizontal one (top row shadow).
void EtchedLineFills(const EdgeRect& r, EdgeFill out[2]);

// Bitmap number n of the page image table; false when n is 0, beyond the
// table, its offset is 0, or the bitmap does not fit the table's bytes.
bool FindPageImage(ByteView table, uint32_t number, DibView* out);

}  // namespace tarnix
