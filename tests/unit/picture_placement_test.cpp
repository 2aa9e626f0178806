#include <gtest/gtest.h>

#include "background/picture_placement.h"

namespace tarnix {
namespace {

constexpr ClientArea kScreen{0, 0, 1024, 768};

TEST(PicturePlacementTest, TileWinsOverStretchOverSingle) {
  EXPECT_EQ(PictureLayoutFor(0), PictureLayout::kSingle);
  EXPECT_EQ(PictureLayoutFor(0x3300), PictureLayout::kSingle);
  EXPECT_EQ(PictureLayoutFor(0x20), PictureLayout::kStretch);
  EXPECT_EQ(PictureLayoutFor(0x20 | 0x300), PictureLayout::kStretch);
  EXPECT_EQ(PictureLayoutFor(0x40), PictureLayout::kTile);
  EXPECT_EQ(PictureLayoutFor(0x60 | 0x3300), PictureLayout::kTile);
}

struct PlaceCase {
  uint32_t flags;
  int32_t width, height;
  int32_t x, y;
};

TEST(PicturePlacementTest, SingleCopyPositions) {
  const PlaceCase cases[] = {
      {0x0000, 200, 100, 0, 0},
      {0x0100, 200, 100, 412, 0},
      {0x0200, 200, 100, 824, 0},
      {0x0300, 200, 100, 824, 0},  // the right edge wins over centring
      {0x1000, 200, 100, 0, 334},
      {0x2000, 200, 100, 0, 668},
      {0x3000, 200, 100, 0, 668},  // the bottom edge wins over centring
      {0x1100, 200, 100, 412, 334},
      {0x2200, 200, 100, 824, 668},
      {0x1100, 201, 101, 411, 333},  // odd remainders truncate
      // Larger than the client area: negative, clipped on both sides.
      {0x1100, 1100, 800, -38, -16},
      {0x1100, 1027, 771, -1, -1},   // -1.5 truncates toward zero
      {0x2200, 1100, 800, -76, -32},
      {0x0000, 1100, 800, 0, 0},
  };
  for (const PlaceCase& c : cases) {
    PicturePosition p = SinglePicturePosition(c.flags, kScreen, c.width, c.height);
    EXPECT_EQ(p.x, c.x) << std::hex << c.flags << std::dec << " " << c.width;
    EXPECT_EQ(p.y, c.y) << std::hex << c.flags << std::dec << " " << c.height;
  }
}

TEST(PicturePlacementTest, PositionsFollowTheClientFrame) {
  // A frame that does not start at 0,0: the left and top edges shift the
  // corner; the centring formulas are those of the client's own size.
  ClientArea client{10, 20, 110, 220};
  EXPECT_EQ(SinglePicturePosition(0, client, 40, 40).x, 10);
  EXPECT_EQ(SinglePicturePosition(0, client, 40, 40).y, 20);
  EXPECT_EQ(SinglePicturePosition(0x100, client, 40, 40).x, 30);
  EXPECT_EQ(SinglePicturePosition(0x1000, client, 40, 40).y, 80);
  EXPECT_EQ(SinglePicturePosition(0x2200, client, 40, 40).x, 70);
  EXPECT_EQ(SinglePicturePosition(0x2200, client, 40, 40).y, 180);
}

struct TileCase {
  ClientArea client;
  int32_t width, height;
  int32_t columns, rows;
};

TEST(PicturePlacementTest, TileCounts) {
  const TileCase cases[] = {
      {kScreen, 200, 100, 6, 8},      // a last, clipped copy at 1000 and 700
      {kScreen, 256, 256, 4, 3},      // exact fit: no copy starts at the edge
      {kScreen, 1, 1, 1024, 768},
      {kScreen, 2000, 2000, 1, 1},    // larger than the client: one clipped copy
      {kScreen, 0, 100, 0, 0},        // no pixels: no copies, no endless loop
      {kScreen, 100, -5, 0, 0},
      {{0, 0, 0, 768}, 100, 100, 0, 0},  // no client area
      {{0, 0, 1024, 0}, 100, 100, 0, 0},
  };
  for (const TileCase& c : cases) {
    TileCounts t = TileCountsFor(c.client, c.width, c.height);
    EXPECT_EQ(t.columns, c.columns) << c.width << "x" << c.height;
    EXPECT_EQ(t.rows, c.rows) << c.width << "x" << c.height;
  }
}

TEST(PicturePlacementTest, StretchSmoothsOnlyWhenTheSizeChanges) {
  EXPECT_FALSE(StretchChangesSize(kScreen, 1024, 768));
  EXPECT_TRUE(StretchChangesSize(kScreen, 1024, 767));
  EXPECT_TRUE(StretchChangesSize(kScreen, 640, 768));
}

}  // namespace
}  // namespace tarnix
