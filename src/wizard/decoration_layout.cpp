#include "wizard/decoration_layout.h"

namespace tarnix {

namespace {

constexpr uint32_t kUnset = 0xFFFFFFFF;
constexpr uint32_t kWhite = 0x00FFFFFF;

int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

EdgeRect RectAt(int32_t x, int32_t y, int32_t width, int32_t height) {
  return EdgeRect{x, y, x + width, y + height};
}

}  // namespace

EdgeColours EdgeColoursFor(uint32_t base, uint32_t system_shadow, uint32_t system_highlight) {
  if (base == kUnset) return EdgeColours{system_shadow, system_highlight};
  uint32_t halved = ((base & 0xFF) >> 1) | ((((base >> 8) & 0xFF) >> 1) << 8) |
                    ((((base >> 16) & 0xFF) >> 1) << 16);
  return EdgeColours{halved, kWhite};
}

BitmapPlace HeaderBitmapPlace(uint32_t flags, int32_t width, int32_t height, int32_t bitmap_width,
                              int32_t bitmap_height) {
  bool centred = (flags & decoration_flags::kHeaderBitmapCentred) != 0;
  int32_t v = centred ? (height - bitmap_height) / 2 : 0;
  int32_t margin = centred && v > 0 ? v : 0;
  BitmapPlace p;
  p.x = (flags & decoration_flags::kHeaderBitmapRight) ? width - bitmap_width - margin : margin;
  p.y = v;
  p.frame = RectAt(p.x, p.y, bitmap_width, bitmap_height);
  return p;
}

BitmapPlace SideBitmapPlace(uint32_t flags, int32_t width, int32_t height, int32_t bitmap_width,
                            int32_t bitmap_height) {
  BitmapPlace p;
  if (flags & decoration_flags::kSideBitmapCentred) {
    p.x = (width - bitmap_width) / 2;
    p.y = (height - bitmap_height) / 2;
    p.frame = RectAt(p.x, p.y, bitmap_width, bitmap_height);
  } else {
    p.frame = EdgeRect{0, 0, Smaller(bitmap_width, width), Smaller(bitmap_height, height)};
  }
  return p;
}

EdgeRect HeaderLineRect(int32_t width, int32_t height) { return EdgeRect{0, height - 2, width, height}; }
EdgeRect SideLineRect(int32_t width, int32_t height) { return EdgeRect{width - 2, 0, width, height}; }
EdgeRect ButtonBarLineRect(int32_t width) { return EdgeRect{0, 0, width, 2}; }

void SunkenFrameFills(const EdgeRect& r, EdgeFill out[4]) {
  out[0] = {{r.left, r.top, r.right - 1, r.top + 1}, true};         // top
  out[1] = {{r.left, r.top, r.left + 1, r.bottom - 1}, true};       // left
  out[2] = {{r.left, r.bottom - 1, r.right, r.bottom}, false};      // bottom
  out[3] = {{r.right - 1, r.top, r.right, r.bottom}, false};        // right
}

void EtchedLineFills(const EdgeRect& r, EdgeFill out[2]) {
  if (r.right - r.left == 2) {
    out[0] = {{r.left, r.top, r.left + 1, r.bottom}, true};
    out[1] = {{r.left + 1, r.top, r.right, r.bottom}, false};
  } else {
    out[0] = {{r.left, r.top, r.right, r.top + 1}, true};
    out[1] = {{r.left, r.bottom - 1, r.right, r.bottom}, false};
  }
}

bool FindPageImage(ByteView table, uint32_t number, DibView* out) {
  *out = DibView{};
  uint32_t count = 0, offset = 0;
  if (number == 0 || !table.U32(0, &count) || number > count) return false;
  uint64_t entry = 4ull * number;  // 4 * number wraps in 32 bits for huge numbers
  if (entry > table.size || !table.U32(static_cast<size_t>(entry), &offset)) return false;
  if (offset == 0 || offset >= table.size) return false;
  return ReadPackedDib(ByteView{table.data + offset, table.size - offset}, out);
}

}  // namespace tarnix
