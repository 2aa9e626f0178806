#include <gtest/gtest.h>

#include "dib_samples.h"
#include "wizard/decoration_layout.h"

namespace tarnix {

// Found by argument lookup, so beside EdgeRect in this namespace.
bool operator==(const EdgeRect& a, const EdgeRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
std::ostream& operator<<(std::ostream& o, const EdgeRect& r) {
  return o << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

constexpr uint32_t kSystemShadow = 0x00808080, kSystemHighlight = 0x00FFFFFF;

TEST(DecorationLayoutTest, EdgeColours) {
  struct Case {
    uint32_t base, shadow, highlight;
  };
  const Case cases[] = {
      {0xFFFFFFFF, kSystemShadow, kSystemHighlight},  // unset: the system's colours
      {0x00C08040, 0x00604020, 0x00FFFFFF},
      {0x00FFFFFF, 0x007F7F7F, 0x00FFFFFF},
      {0x00010101, 0x00000000, 0x00FFFFFF},
      {0x00000000, 0x00000000, 0x00FFFFFF},
  };
  for (const Case& c : cases) {
    EdgeColours e = EdgeColoursFor(c.base, kSystemShadow, kSystemHighlight);
    EXPECT_EQ(e.shadow, c.shadow) << std::hex << c.base;
    EXPECT_EQ(e.highlight, c.highlight) << std::hex << c.base;
  }
}

struct PlaceCase {
  uint32_t flags;
  int32_t width, height, bitmap_width, bitmap_height;
  int32_t x, y;
};

TEST(DecorationLayoutTest, HeaderBitmap) {
  const PlaceCase cases[] = {
      {0x000, 490, 60, 50, 40, 0, 0},
      {0x200, 490, 60, 50, 40, 10, 10},   // centred, same distance from the left
      {0x800, 490, 60, 50, 40, 440, 0},
      {0xA00, 490, 60, 50, 40, 430, 10},  // and from the right
      {0x200, 490, 61, 50, 40, 10, 10},   // 10.5 truncates
      // Taller than the header: a negative offset and no margin.
      {0x200, 490, 60, 50, 70, 0, -5},
      {0xA00, 490, 60, 50, 70, 440, -5},
      {0x200, 490, 60, 50, 63, 0, -1},    // -1.5 truncates toward zero
      {0x400, 490, 60, 50, 40, 0, 0},     // the frame bit moves nothing
  };
  for (const PlaceCase& c : cases) {
    BitmapPlace p = HeaderBitmapPlace(c.flags, c.width, c.height, c.bitmap_width, c.bitmap_height);
    EXPECT_EQ(p.x, c.x) << std::hex << c.flags << std::dec << " " << c.bitmap_height;
    EXPECT_EQ(p.y, c.y) << std::hex << c.flags << std::dec << " " << c.bitmap_height;
    EXPECT_EQ(p.frame, (EdgeRect{c.x, c.y, c.x + c.bitmap_width, c.y + c.bitmap_height}));
  }
}

TEST(DecorationLayoutTest, SideBitmap) {
  struct SideCase {
    uint32_t flags;
    int32_t bitmap_width, bitmap_height;
    int32_t x, y;
    EdgeRect frame;
  };
  // A side panel of 164 x 312.
  const SideCase cases[] = {
      {0x000, 100, 200, 0, 0, {0, 0, 100, 200}},
      {0x000, 170, 320, 0, 0, {0, 0, 164, 312}},  // the frame stays inside the panel
      {0x020, 100, 200, 32, 56, {32, 56, 132, 256}},
      {0x020, 101, 201, 31, 55, {31, 55, 132, 256}},
      {0x020, 167, 315, -1, -1, {-1, -1, 166, 314}},  // larger: centred off the edges
      {0x060, 100, 200, 32, 56, {32, 56, 132, 256}},
  };
  for (const SideCase& c : cases) {
    BitmapPlace p = SideBitmapPlace(c.flags, 164, 312, c.bitmap_width, c.bitmap_height);
    EXPECT_EQ(p.x, c.x) << c.bitmap_width;
    EXPECT_EQ(p.y, c.y) << c.bitmap_height;
    EXPECT_EQ(p.frame, c.frame) << c.bitmap_width;
  }
}

TEST(DecorationLayoutTest, LinesAndFrames) {
  EXPECT_EQ(HeaderLineRect(490, 60), (EdgeRect{0, 58, 490, 60}));
  EXPECT_EQ(SideLineRect(164, 312), (EdgeRect{162, 0, 164, 312}));
  EXPECT_EQ(ButtonBarLineRect(490), (EdgeRect{0, 0, 490, 2}));

  EdgeFill line[2];
  EtchedLineFills(HeaderLineRect(490, 60), line);  // horizontal
  EXPECT_EQ(line[0].rect, (EdgeRect{0, 58, 490, 59}));
  EXPECT_TRUE(line[0].shadow);
  EXPECT_EQ(line[1].rect, (EdgeRect{0, 59, 490, 60}));
  EXPECT_FALSE(line[1].shadow);

  EtchedLineFills(SideLineRect(164, 312), line);  // exactly 2 wide: vertical
  EXPECT_EQ(line[0].rect, (EdgeRect{162, 0, 163, 312}));
  EXPECT_TRUE(line[0].shadow);
  EXPECT_EQ(line[1].rect, (EdgeRect{163, 0, 164, 312}));
  EXPECT_FALSE(line[1].shadow);

  EtchedLineFills(ButtonBarLineRect(2), line);  // a 2-pixel-wide bar counts as vertical
  EXPECT_EQ(line[0].rect, (EdgeRect{0, 0, 1, 2}));

  EdgeFill frame[4];
  SunkenFrameFills(EdgeRect{10, 10, 60, 50}, frame);
  const EdgeFill expected[4] = {{{10, 10, 59, 11}, true},
                                {{10, 10, 11, 49}, true},
                                {{10, 49, 60, 50}, false},
                                {{59, 10, 60, 50}, false}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(frame[i].rect, expected[i].rect) << i;
    EXPECT_EQ(frame[i].shadow, expected[i].shadow) << i;
  }
}

TEST(DecorationLayoutTest, PageImageTable) {
  // Two bitmaps: number 1 at offset 12, number 2 with offset 0.
  std::vector<uint8_t> dib = testing::MakeDib({40, 4, 4, 24, 0, 0, 0});
  std::vector<uint8_t> table(12, 0);
  testing::Put32At(table, 0, 2);
  testing::Put32At(table, 4, 12);
  table.insert(table.end(), dib.begin(), dib.end());
  ByteView view{table.data(), table.size()};
  DibView v;
  ASSERT_TRUE(FindPageImage(view, 1, &v));
  EXPECT_EQ(v.info, table.data() + 12);
  EXPECT_EQ(v.width, 4);
  for (uint32_t n : {0u, 2u, 3u}) EXPECT_FALSE(FindPageImage(view, n, &v)) << n;
  EXPECT_FALSE(FindPageImage(ByteView{}, 1, &v));              // table not loaded
  EXPECT_FALSE(FindPageImage(ByteView{table.data(), 60}, 1, &v));  // bitmap cut short

  // A count larger than the table: numbers past its end find nothing, even
  // those whose entry position wraps around in 32 bits.
  testing::Put32At(table, 0, 0xFFFFFFFF);
  view = ByteView{table.data(), table.size()};
  for (uint32_t n : {100u, 0x40000001u, 0xFFFFFFFFu}) EXPECT_FALSE(FindPageImage(view, n, &v)) << n;
  // An offset that points past the table.
  testing::Put32At(table, 4, static_cast<uint32_t>(table.size()));
  EXPECT_FALSE(FindPageImage(view, 1, &v));
}

}  // namespace
}  // namespace tarnix
