#include "tarnix_pack/picture.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "common/dib_layout.h"
#include "tarnix_pack/source_file.h"

namespace tarnix_pack {

namespace pw = package_writer;

namespace {

uint32_t Get32(const pw::Bytes& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

bool EndsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

bool LoadBmp(const std::string& path, Picture* picture, std::string* error) {
  pw::Bytes file;
  std::string why;
  if (!ReadRegularFile(path, kLargestChunkContent, &file, &why)) return *error = "cannot read " + path + ": " + why, false;
  if (file.size() < 14 + 40 || file[0] != 'B' || file[1] != 'M' || Get32(file, 14) < 40)
    return *error = path + " is not a Windows bitmap", false;
  // The setup shows what its own reader takes, and nothing else: a bitmap it
  // refuses would leave the page or the backdrop without its picture. The
  // pixels must follow the colour table, as the setup looks for them there.
  tarnix::DibView view;
  if (!tarnix::ReadBitmapFile(tarnix::ByteView{file.data(), file.size()}, &view) ||
      Get32(file, 10) != 14 + static_cast<uint64_t>(view.bits - view.info))
    return *error = path + " is a bitmap the setup cannot show: it takes uncompressed, bottom-up bitmaps with a "
                           "40-byte header and 1 to 32 bits per pixel (save it as a 24-bit BMP, or use a PNG)", false;
  picture->dib.assign(file.begin() + 14, file.end());
  picture->width = view.width;
  picture->height = view.height;
  return true;
}

bool LoadPng(const std::string& path, Picture* picture, std::string* error) {
  std::string why;
  if (!IsRegularFile(path, &why)) return *error = "cannot read " + path + ": " + why, false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return *error = path + ": " + image.message, false;
  image.format = PNG_FORMAT_BGR;
  if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
    png_image_free(&image);
    return *error = path + ": the picture is larger than 16384 pixels or empty", false;
  }
  pw::Bytes pixels(PNG_IMAGE_SIZE(image));
  // A background colour for transparent pictures: white, as the pages are.
  png_color white = {255, 255, 255};
  if (!png_image_finish_read(&image, &white, pixels.data(), 0, nullptr))
    return *error = path + ": " + image.message, false;
  uint32_t w = image.width, h = image.height;
  uint32_t row = (w * 3 + 3) & ~3u;
  pw::Bytes& dib = picture->dib;
  dib.clear();
  pw::Put32(dib, 40);
  pw::Put32(dib, w);
  pw::Put32(dib, h);
  pw::Put16(dib, 1);
  pw::Put16(dib, 24);
  pw::Put32(dib, 0);
  pw::Put32(dib, row * h);
  pw::Put32(dib, 2835);  // 72 dots per inch
  pw::Put32(dib, 2835);
  pw::Put32(dib, 0);
  pw::Put32(dib, 0);
  for (uint32_t y = h; y-- > 0;) {  // bottom-up
    const uint8_t* src = pixels.data() + static_cast<size_t>(y) * w * 3;
    dib.insert(dib.end(), src, src + w * 3);
    dib.resize(dib.size() + (row - w * 3), 0);
  }
  picture->width = static_cast<int>(w);
  picture->height = static_cast<int>(h);
  return true;
}

}  // namespace

bool LoadPicture(const std::string& path, Picture* picture, std::string* error) {
  if (EndsWith(path, ".png")) return LoadPng(path, picture, error);
  if (EndsWith(path, ".bmp")) return LoadBmp(path, picture, error);
  *error = path + ": pictures must be .bmp or .png files";
  return false;
}

pw::Bytes BitmapFile(const pw::Bytes& dib) {
  pw::Bytes b = {'B', 'M'};
  pw::Put32(b, static_cast<uint32_t>(14 + dib.size()));
  pw::Put32(b, 0);
  uint32_t colours = dib.size() >= 40 ? Get32(dib, 32) : 0;
  uint32_t bits = dib.size() >= 16 ? (dib[14] | dib[15] << 8) : 24;
  if (colours == 0 && bits <= 8) colours = 1u << bits;
  uint32_t header = dib.size() >= 4 ? Get32(dib, 0) : 40;
  pw::Put32(b, 14 + header + 4 * colours);
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

bool ReplaceTableBitmap(pw::Bytes& table, uint32_t number, const pw::Bytes& dib) {
  if (table.size() < 4) table.assign(4, 0);
  uint32_t count = Get32(table, 0);
  if (4ull + 4ull * count > table.size()) return false;
  std::vector<pw::Bytes> bitmaps(std::max(count, number));
  for (uint32_t k = 1; k <= count; ++k) {
    uint32_t start = Get32(table, 4 * k);
    if (start == 0 || start >= table.size()) continue;
    // A bitmap runs to the next bitmap that starts after it, or to the end.
    uint64_t end = table.size();
    for (uint32_t j = 1; j <= count; ++j) {
      uint32_t other = Get32(table, 4 * j);
      if (other > start && other < end) end = other;
    }
    bitmaps[k - 1].assign(table.begin() + start, table.begin() + static_cast<long>(end));
  }
  bitmaps[number - 1] = dib;
  pw::Bytes out;
  pw::Put32(out, static_cast<uint32_t>(bitmaps.size()));
  out.resize(4 + 4 * bitmaps.size(), 0);
  for (size_t k = 0; k < bitmaps.size(); ++k) {
    if (bitmaps[k].empty()) continue;
    while (out.size() % 4) out.push_back(0);
    pw::Set32(out, 4 + 4 * k, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), bitmaps[k].begin(), bitmaps[k].end());
  }
  table = std::move(out);
  return true;
}

}  // namespace tarnix_pack
