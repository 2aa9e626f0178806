// Where the background picture goes in the client area: tiled, stretched
// over it, or drawn once at a place the settings flags choose.
#pragma once

#include <cstdint>

namespace tarnix {

namespace picture_flags {
constexpr uint32_t kStretch = 0x20;
constexpr uint32_t kTile = 0x40;
constexpr uint32_t kCentreHorizontally = 0x100;
constexpr uint32_t kRightEdge = 0x200;
constexpr uint32_t kCentreVertically = 0x1000;
constexpr uint32_t kBottomEdge = 0x2000;
}  // namespace picture_flags

enum class PictureLayout { kTile, kStretch, kSingle };

struct ClientArea {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct PicturePosition {
  int32_t x = 0, y = 0;
};

// Tile wins over stretch, stretch over a single copy.
PictureLayout PictureLayoutFor(uint32_t flags);

// Top-left corner of the single copy; it may be negative when the picture
// is larger than the client area (the copy is then clipped).
PicturePosition SinglePicturePosition(uint32_t flags, const ClientArea& client, int32_t width,
                                      int32_t height);

// How many copies a tiling needs: copies start at the client's top-left
// corner and follow each other while their corner lies inside the client
// area. A picture without pixels makes no copies.
struct TileCounts {
  int32_t columns = 0, rows = 0;
};
TileCounts TileCountsFor(const ClientArea& client, int32_t width, int32_t height);

// Stretching changes the picture only when its size differs from the client
// area's; only then is the smoothing stretch mode wanted.
bool StretchChangesSize(const ClientArea& client, int32_t width, int32_t height);

}  // namespace tarnix
