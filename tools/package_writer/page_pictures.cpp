#include "package_writer/page_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace package_writer {

namespace {

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb FromColourRef(uint32_t c) {
  return {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)};
}

uint8_t Channel(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

constexpr Rgb kWhite{255, 255, 255};

// Renders colour_at with 4 x 4 samples per pixel, so edges are smooth.
Picture Render(int width, int height, const std::function<Rgb(double, double)>& colour_at) {
  Picture p;
  p.width = width;
  p.height = height;
  p.rgb.reserve(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgb sum;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          Rgb c = colour_at(x + (sx + 0.5) / 4, y + (sy + 0.5) / 4);
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
        }
      p.rgb.push_back(Channel(sum.r / 16));
      p.rgb.push_back(Channel(sum.g / 16));
      p.rgb.push_back(Channel(sum.b / 16));
    }
  return p;
}

double Distance(double x, double y, double cx, double cy) {
  return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
}

// 1 inside a band of the given width around radius, 0 outside.
double Ring(double distance, double radius, double width) {
  return std::abs(distance - radius) <= width / 2 ? 1.0 : 0.0;
}

// Light falling off from a point: 1 at the centre, 0 at radius.
double Glow(double distance, double radius) {
  double t = std::max(0.0, 1.0 - distance / radius);
  return t * t;
}

// Sweeping arcs round a centre below and left of the picture.
Rgb Arcs(Rgb base, double x, double y, double cx, double cy, double scale) {
  double d = Distance(x, y, cx, cy);
  Rgb c = base;
  c = Mix(c, kWhite, 0.10 * Ring(d, 180 * scale, 26 * scale));
  c = Mix(c, kWhite, 0.14 * Ring(d, 232 * scale, 12 * scale));
  c = Mix(c, kWhite, 0.08 * Ring(d, 268 * scale, 36 * scale));
  c = Mix(c, kWhite, 0.45 * Ring(d, 300 * scale, 1.6 * scale));
  return c;
}

// 1 inside a rounded rectangle.
double RoundedBox(double x, double y, double left, double top, double right, double bottom,
                  double radius) {
  double qx = std::max({left + radius - x, x - (right - radius), 0.0});
  double qy = std::max({top + radius - y, y - (bottom - radius), 0.0});
  return qx * qx + qy * qy <= radius * radius && x >= left && x <= right && y >= top && y <= bottom
             ? 1.0
             : 0.0;
}

// 1 inside the down arrow of the header picture (unit square coordinates).
double Arrow(double u, double v) {
  bool shaft = u >= 0.42 && u <= 0.58 && v >= 0.20 && v <= 0.50;
  // Head: a triangle from (0.26, 0.48) (0.74, 0.48) to the tip (0.5, 0.72).
  bool head = v >= 0.48 && v <= 0.72 && std::abs(u - 0.5) <= (0.72 - v);
  return shaft || head ? 1.0 : 0.0;
}

double Tray(double u, double v) {
  bool base = u >= 0.24 && u <= 0.76 && v >= 0.76 && v <= 0.82;
  bool left = u >= 0.24 && u <= 0.30 && v >= 0.64 && v <= 0.82;
  bool right = u >= 0.70 && u <= 0.76 && v >= 0.64 && v <= 0.82;
  return base || left || right ? 1.0 : 0.0;
}

constexpr int kDither[8][8] = {
    {0, 3, 1, 4, 2, 5, 3, 6}, {7, 4, 6, 3, 5, 2, 4, 1}, {2, 5, 3, 6, 4, 7, 5, 0},
    {1, 6, 0, 5, 7, 4, 6, 3}, {4, 7, 5, 0, 6, 1, 7, 2}, {3, 0, 2, 7, 1, 6, 0, 5},
    {6, 1, 7, 2, 0, 3, 1, 4}, {5, 2, 4, 1, 3, 0, 2, 7},
};

// The banded gradient's pixel at client (x, y): the 8 x 8 pattern of the band
// is a bottom-up DIB, so top-down row r of a band is stored row 7 - r.
uint32_t BandedGradientPixel(uint32_t top, uint32_t bottom, int x, int y, int h) {
  int band = y - y % 8;
  int k = kDither[7 - y % 8][x % 8];
  return GradientRowColour(top, bottom, band + 8 * k, h);
}

}  // namespace

uint32_t GradientRowColour(uint32_t top, uint32_t bottom, int y, int h) {
  if (h <= 0) return top;
  int64_t ry = std::min(y, h);
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int32_t t = static_cast<int32_t>((top >> shift) & 0xFF);
    int32_t b = static_cast<int32_t>((bottom >> shift) & 0xFF);
    int32_t v = t + static_cast<int32_t>(ry * ry * (b - t) / (int64_t(h) * h));
    out |= static_cast<uint32_t>(v & 0xFF) << shift;
  }
  return out;
}

Picture SidePicture(int width, int height) {
  const Rgb top{14, 38, 100};
  const Rgb bottom{40, 112, 196};
  return Render(width, height, [=](double x, double y) {
    Rgb c = Mix(top, bottom, y / height);
    c = Mix(c, Rgb{8, 24, 70}, 0.35 * (x / width));  // darker towards the page
    c = Mix(c, kWhite, 0.30 * Glow(Distance(x, y, width * 0.70, height * 0.18), width * 1.1));
    return Arcs(c, x, y, -width * 0.45, height * 1.25, height / 314.0);
  });
}

Picture HeaderPicture(int size) {
  const Rgb light{70, 140, 226};
  const Rgb dark{18, 58, 150};
  return Render(size, size, [=](double x, double y) {
    double u = x / size, v = y / size;
    Rgb c = kWhite;
    // A soft shadow below and right of the tile.
    c = Mix(c, Rgb{150, 150, 160}, 0.5 * RoundedBox(u, v, 0.12, 0.12, 0.96, 0.96, 0.18));
    if (RoundedBox(u, v, 0.06, 0.06, 0.90, 0.90, 0.18) > 0) {
      c = Mix(light, dark, (u + v) / 1.8);
      c = Mix(c, kWhite, 0.35 * Glow(Distance(u, v, 0.25, 0.2), 0.6));
      c = Mix(c, kWhite, Arrow(u - 0.02, v - 0.02));
      c = Mix(c, kWhite, 0.85 * Tray(u - 0.02, v - 0.02));
    }
    return c;
  });
}

Picture BackdropPicture(int width, int height, int screen_width, int screen_height, uint32_t top_colour,
                        uint32_t bottom_colour) {
  // Placed against the right and bottom edges of the screen.
  int left = screen_width - width;
  int top = screen_height - height;
  Picture p;
  p.width = width;
  p.height = height;
  p.rgb.reserve(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Rgb arcs;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
          // Blend factor of the arcs alone, measured on white over black.
          double fx = x + (sx + 0.5) / 4, fy = y + (sy + 0.5) / 4;
          Rgb a = Arcs(Rgb{}, fx, fy, -width * 0.1, height * 1.6, height / 300.0);
          arcs.r += a.r / 255 / 16;
        }
      uint32_t under = BandedGradientPixel(top_colour, bottom_colour, left + x, top + y, screen_height);
      Rgb c = Mix(FromColourRef(under), kWhite, arcs.r);
      p.rgb.push_back(Channel(c.r));
      p.rgb.push_back(Channel(c.g));
      p.rgb.push_back(Channel(c.b));
    }
  return p;
}

Bytes PackedDib(const Picture& p) {
  uint32_t stride = (static_cast<uint32_t>(p.width) * 3 + 3) & ~3u;
  Bytes b;
  Put32(b, 40);
  Put32(b, static_cast<uint32_t>(p.width));
  Put32(b, static_cast<uint32_t>(p.height));  // positive: bottom-up
  Put16(b, 1);                                // planes
  Put16(b, 24);                               // bits per pixel
  Put32(b, 0);                                // BI_RGB
  Put32(b, stride * static_cast<uint32_t>(p.height));
  Put32(b, 3780);  // 96 DPI in pixels per metre
  Put32(b, 3780);
  Put32(b, 0);  // colours used: none, 24 bits
  Put32(b, 0);
  for (int y = p.height - 1; y >= 0; --y) {
    size_t row = b.size();
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      b.push_back(px[2]);
      b.push_back(px[1]);
      b.push_back(px[0]);
    }
    b.resize(row + stride, 0);
  }
  return b;
}

Bytes BitmapFile(const Picture& p) {
  Bytes dib = PackedDib(p);
  Bytes b = {'B', 'M'};
  Put32(b, static_cast<uint32_t>(14 + dib.size()));
  Put32(b, 0);
  Put32(b, 14 + 40);  // the pixels follow the header; no colour table
  b.insert(b.end(), dib.begin(), dib.end());
  return b;
}

Bytes BuildPageImageTable(const std::vector<Picture>& pictures) {
  Bytes table;
  Put32(table, static_cast<uint32_t>(pictures.size()));
  table.resize(4 + 4 * pictures.size(), 0);
  for (size_t k = 0; k < pictures.size(); ++k) {
    Set32(table, 4 * (k + 1), static_cast<uint32_t>(table.size()));
    Bytes dib = PackedDib(pictures[k]);
    table.insert(table.end(), dib.begin(), dib.end());
  }
  return table;
}

}  // namespace package_writer
