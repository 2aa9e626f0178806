#include <gtest/gtest.h>

#include "common/dib_layout.h"
#include "dib_samples.h"

namespace tarnix {
namespace {

using testing::DibFields;
using testing::MakeBitmapFile;
using testing::MakeDib;

ByteView View(const std::vector<uint8_t>& b) { return ByteView{b.data(), b.size()}; }

struct LayoutCase {
  const char* name;
  DibFields fields;
  uint32_t colours, stride;
};

TEST(DibLayoutTest, AcceptedLayouts) {
  const LayoutCase cases[] = {
      {"8 bits, full table", {40, 3, 2, 8, 0, 0, 256}, 256, 4},
      {"8 bits, two colours used", {40, 3, 2, 8, 0, 2, 2}, 2, 4},
      {"4 bits", {40, 9, 1, 4, 0, 0, 16}, 16, 8},
      {"1 bit, 33 wide", {40, 33, 3, 1, 0, 0, 2}, 2, 8},
      {"24 bits, no table", {40, 3, 2, 24, 0, 0, 0}, 0, 12},
      {"24 bits, a count of colours but no table", {40, 3, 2, 24, 0, 5, 0}, 0, 12},
      {"16 bits", {40, 3, 1, 16, 0, 0, 0}, 0, 8},
      {"32 bits", {40, 2, 2, 32, 0, 0, 0}, 0, 8},
  };
  for (const LayoutCase& c : cases) {
    std::vector<uint8_t> b = MakeDib(c.fields);
    DibView v;
    ASSERT_TRUE(ReadPackedDib(View(b), &v)) << c.name;
    EXPECT_EQ(v.colour_count, c.colours) << c.name;
    EXPECT_EQ(v.stride, c.stride) << c.name;
    EXPECT_EQ(v.width, c.fields.width);
    EXPECT_EQ(v.height, c.fields.height);
    EXPECT_EQ(v.bit_count, c.fields.bit_count);
    EXPECT_EQ(v.info, b.data());
    EXPECT_EQ(v.bits, b.data() + 40 + 4 * c.colours) << c.name;
    EXPECT_EQ(v.bits + v.bits_size, b.data() + b.size()) << c.name;  // rows end the block
  }
}

TEST(DibLayoutTest, RejectedLayouts) {
  struct Reject {
    const char* name;
    DibFields fields;
    int cut;  // bytes taken off the end
  };
  const Reject cases[] = {
      {"one byte of rows missing", {40, 3, 2, 8, 0, 0, 256}, 1},
      {"colour table cut short", {40, 3, 2, 8, 0, 0, 100, 1}, 0},
      {"core header", {12, 3, 2, 8, 0, 0, 256}, 0},
      {"larger header", {108, 3, 2, 24, 0, 0, 0}, 0},
      {"zero width", {40, 0, 2, 24, 0, 0, 0}, 0},
      {"negative width", {40, -3, 2, 24, 0, 0, 0}, 0},
      {"top-down rows", {40, 3, -2, 24, 0, 0, 0}, 0},
      {"zero height", {40, 3, 0, 24, 0, 0, 0}, 0},
      {"run-length compressed", {40, 3, 2, 8, 1, 0, 256}, 0},
      {"bit fields", {40, 3, 2, 32, 3, 0, 0}, 0},
      {"3 bits per pixel", {40, 3, 2, 3, 0, 0, 8}, 0},
      {"no bits per pixel", {40, 3, 2, 0, 0, 0, 0}, 0},
      {"colours used beyond the block", {40, 3, 2, 8, 0, 0xFFFFFFFF, 256}, 0},
      {"colours used that overflow 32 bits", {40, 3, 2, 8, 0, 0x40000001, 1}, 0},
      {"rows that overflow 32 bits", {40, 0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 0, 0, 64}, 0},
  };
  for (const Reject& c : cases) {
    std::vector<uint8_t> b = MakeDib(c.fields);
    b.resize(b.size() - c.cut);
    DibView v;
    EXPECT_FALSE(ReadPackedDib(View(b), &v)) << c.name;
    EXPECT_FALSE(v.valid()) << c.name;
  }
  DibView v;
  std::vector<uint8_t> head = MakeDib({});
  for (size_t n : {0, 1, 16, 39}) {
    EXPECT_FALSE(ReadPackedDib(ByteView{head.data(), n}, &v)) << n << " bytes";
  }
  EXPECT_FALSE(ReadPackedDib(ByteView{}, &v));
}

TEST(DibLayoutTest, BitmapFileSkipsItsHead) {
  std::vector<uint8_t> file = MakeBitmapFile({40, 4, 4, 24, 0, 0, 0});
  DibView v;
  ASSERT_TRUE(ReadBitmapFile(View(file), &v));
  EXPECT_EQ(v.info, file.data() + 14);
  EXPECT_EQ(v.bits, file.data() + 54);
  EXPECT_EQ(v.bits_size, 48u);
  // Read as a packed bitmap, the file head is not a header.
  EXPECT_FALSE(ReadPackedDib(View(file), &v));
  for (size_t n : {0, 13, 14, 53}) EXPECT_FALSE(ReadBitmapFile(ByteView{file.data(), n}, &v)) << n;
}

TEST(DibLayoutTest, ColourTableEntries) {
  std::vector<uint8_t> b = MakeDib({40, 3, 2, 8, 0, 3, 3});
  DibView v;
  ASSERT_TRUE(ReadPackedDib(View(b), &v));
  uint32_t c = 0;
  ASSERT_TRUE(v.ColourEntry(2, &c));
  EXPECT_EQ(c, 0x00020406u);  // stored blue 2, green 4, red 6 -> 0x00BBGGRR
  EXPECT_FALSE(v.ColourEntry(3, &c));
}

TEST(DibLayoutTest, PaletteOfAnEightBitBitmap) {
  uint8_t entries[kPaletteEntries][4];
  std::vector<uint8_t> full = MakeDib({40, 3, 2, 8, 0, 0, 256});
  DibView v;
  ASSERT_TRUE(ReadPackedDib(View(full), &v));
  ASSERT_TRUE(DibPaletteEntries(v, entries));
  EXPECT_EQ(entries[100][0], 44);   // red 300 mod 256
  EXPECT_EQ(entries[100][1], 200);  // green
  EXPECT_EQ(entries[100][2], 100);  // blue
  for (int i : {0, 9, 246, 255}) EXPECT_EQ(entries[i][3], kPaletteNoCollapse) << i;
  for (int i : {10, 100, 245}) EXPECT_EQ(entries[i][3], 0) << i;

  // A short table gives black beyond its end instead of reading the rows.
  std::vector<uint8_t> two = MakeDib({40, 3, 2, 8, 0, 2, 2});
  for (size_t i = 40 + 8; i < two.size(); ++i) two[i] = 0xEE;
  ASSERT_TRUE(ReadPackedDib(View(two), &v));
  ASSERT_TRUE(DibPaletteEntries(v, entries));
  EXPECT_EQ(entries[1][0], 3);
  for (int i = 2; i < kPaletteEntries; ++i) EXPECT_EQ(entries[i][0] | entries[i][1] | entries[i][2], 0) << i;

  std::vector<uint8_t> deep = MakeDib({40, 3, 2, 24, 0, 0, 0});
  ASSERT_TRUE(ReadPackedDib(View(deep), &v));
  EXPECT_FALSE(DibPaletteEntries(v, entries));
  std::vector<uint8_t> four = MakeDib({40, 3, 2, 4, 0, 0, 16});
  ASSERT_TRUE(ReadPackedDib(View(four), &v));
  EXPECT_FALSE(DibPaletteEntries(v, entries));
  EXPECT_FALSE(DibPaletteEntries(DibView{}, entries));
}

}  // namespace
}  // namespace tarnix
