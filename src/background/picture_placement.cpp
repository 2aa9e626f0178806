#include "background/picture_placement.h"

#include "common/wide_division.h"

namespace tarnix {

PictureLayout PictureLayoutFor(uint32_t flags) {
  if (flags & picture_flags::kTile) return PictureLayout::kTile;
  if (flags & picture_flags::kStretch) return PictureLayout::kStretch;
  return PictureLayout::kSingle;
}

PicturePosition SinglePicturePosition(uint32_t flags, const ClientArea& client, int32_t width,
                                      int32_t height) {
  PicturePosition p{client.left, client.top};
  if (flags & picture_flags::kRightEdge)
    p.x = client.right - width;
  else if (flags & picture_flags::kCentreHorizontally)
    p.x = (client.right - width - client.left) / 2;
  if (flags & picture_flags::kBottomEdge)
    p.y = client.bottom - height;
  else if (flags & picture_flags::kCentreVertically)
    p.y = (client.bottom - client.top - height) / 2;
  return p;
}

namespace {

// Copies starting at first, first + step, ... while before end.
int32_t CopiesBefore(int32_t first, int32_t end, int32_t step) {
  if (step <= 0 || first >= end) return 0;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(end) - first);
  return static_cast<int32_t>(DivideWide(span + static_cast<uint32_t>(step) - 1, static_cast<uint32_t>(step)).quotient);
}

}  // namespace

TileCounts TileCountsFor(const ClientArea& client, int32_t width, int32_t height) {
  TileCounts t;
  if (width <= 0 || height <= 0) return t;
  t.columns = CopiesBefore(client.left, client.right, width);
  t.rows = CopiesBefore(client.top, client.bottom, height);
  if (t.columns == 0 || t.rows == 0) t = TileCounts{};
  return t;
}

bool StretchChangesSize(const ClientArea& client, int32_t width, int32_t height) {
  return client.right - client.left != width || client.bottom - client.top != height;
}

}  // namespace tarnix
