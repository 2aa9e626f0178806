// Pictures: a PNG becomes a bottom-up 24-bit DIB with padded rows, and a
// bitmap of the page image table is replaced without moving the others.
#include <gtest/gtest.h>
#include <png.h>

#include "pack_test_util.h"
#include "tarnix_pack/picture.h"

namespace {

namespace pw = package_writer;

uint32_t At32(const pw::Bytes& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(Picture, PngBecomesABottomUpDib) {
  pack_test::ScratchDir dir;
  std::string path = dir.path() + "/p.png";
  // 3 x 2 pixels, RGB: top row red green blue, bottom row white black grey.
  const uint8_t rgb[] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = 3;
  image.height = 2;
  image.format = PNG_FORMAT_RGB;
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgb, 0, nullptr));
  tarnix_pack::Picture p;
  std::string error;
  ASSERT_TRUE(tarnix_pack::LoadPicture(path, &p, &error)) << error;
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 2);
  ASSERT_EQ(p.dib.size(), 40u + 2 * 12);  // rows of 9 bytes padded to 12
  EXPECT_EQ(At32(p.dib, 0), 40u);
  EXPECT_EQ(At32(p.dib, 4), 3u);
  EXPECT_EQ(At32(p.dib, 8), 2u);  // positive height: bottom-up
  const pw::Bytes bottom(p.dib.begin() + 40, p.dib.begin() + 52), top(p.dib.begin() + 52, p.dib.end());
  EXPECT_EQ(bottom, (pw::Bytes{255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0}));
  EXPECT_EQ(top, (pw::Bytes{0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0}));  // blue green red order per pixel
  pw::Bytes file = tarnix_pack::BitmapFile(p.dib);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(At32(file, 10), 54u);

  dir.Write("bad.png", "not a picture");
  EXPECT_FALSE(tarnix_pack::LoadPicture(dir.path() + "/bad.png", &p, &error));
  EXPECT_FALSE(tarnix_pack::LoadPicture(dir.path() + "/p.gif", &p, &error));
  EXPECT_EQ(error, dir.path() + "/p.gif: pictures must be .bmp or .png files");
}

// A 2 x 2 bitmap file of 24 bits, with its header fields open to change.
struct BmpFields {
  uint32_t header = 40, offset = 54, compression = 0;
  int32_t height = 2;
  uint16_t bits = 24;
  size_t pixels = 16;  // two rows of 6 bytes padded to 8
};

pw::Bytes Bmp(const BmpFields& f) {
  pw::Bytes b = {'B', 'M'};
  pw::Put32(b, 0);
  pw::Put32(b, 0);
  pw::Put32(b, f.offset);
  pw::Put32(b, f.header);
  pw::Put32(b, 2);
  pw::Put32(b, static_cast<uint32_t>(f.height));
  pw::Put16(b, 1);
  pw::Put16(b, f.bits);
  pw::Put32(b, f.compression);
  b.resize(14 + f.header + f.pixels, 0x7F);
  return b;
}

// Only bitmaps the setup itself can draw are taken: one it would refuse
// would leave its page or the backdrop without the picture.
TEST(Picture, BitmapsTheSetupCannotShowAreRefused) {
  pack_test::ScratchDir dir;
  const struct {
    const char* what;
    BmpFields fields;
    bool taken;
  } cases[] = {
      {"24 bits, bottom-up", {}, true},
      {"a header of a later kind (124 bytes)", {124, 138}, false},
      {"top-down rows", {40, 54, 0, -2}, false},
      {"run-length compressed", {40, 54, 1}, false},
      {"rows cut short", {40, 54, 0, 2, 24, 10}, false},
      {"pixels away from the colour table", {40, 58, 0, 2, 24, 20}, false},
  };
  for (const auto& c : cases) {
    pw::Bytes file = Bmp(c.fields);
    std::string path = dir.Write("p.bmp", std::string(file.begin(), file.end()));
    tarnix_pack::Picture p;
    std::string error;
    EXPECT_EQ(tarnix_pack::LoadPicture(path, &p, &error), c.taken) << c.what;
    if (c.taken) {
      EXPECT_EQ(p.width, 2) << c.what;
      EXPECT_EQ(p.height, 2) << c.what;
    } else {
      EXPECT_EQ(error.rfind(path + " is a bitmap the setup cannot show", 0), 0u) << c.what << ": " << error;
    }
  }
}

TEST(Picture, ReplacingOneBitmapOfTheTable) {
  pw::Bytes table;
  pw::Put32(table, 2);
  pw::Put32(table, 12);
  pw::Put32(table, 16);
  pw::Put32(table, 0x11111111);
  pw::Put32(table, 0x22222222);
  pw::Bytes two = table;
  ASSERT_TRUE(tarnix_pack::ReplaceTableBitmap(two, 2, pw::Bytes{7, 7, 7, 7, 7, 7}));
  ASSERT_EQ(At32(two, 0), 2u);
  EXPECT_EQ(At32(two, At32(two, 4)), 0x11111111u);
  EXPECT_EQ(pw::Bytes(two.begin() + At32(two, 8), two.end()), (pw::Bytes{7, 7, 7, 7, 7, 7}));
  pw::Bytes three = table;
  ASSERT_TRUE(tarnix_pack::ReplaceTableBitmap(three, 3, pw::Bytes{9, 9, 9, 9}));
  ASSERT_EQ(At32(three, 0), 3u);
  EXPECT_EQ(At32(three, At32(three, 8)), 0x22222222u);
  EXPECT_EQ(At32(three, At32(three, 12)), 0x09090909u);
  pw::Bytes broken = {200, 0, 0, 0};  // counts more bitmaps than it holds
  EXPECT_FALSE(tarnix_pack::ReplaceTableBitmap(broken, 1, pw::Bytes{1}));
}

}  // namespace
