// Pictures for the wizard and the background, from BMP or PNG files, as the
// device-independent bitmaps the Package stores.
#pragma once

#include <string>

#include "package_writer/package_writer.h"

namespace tarnix_pack {

struct Picture {
  package_writer::Bytes dib;  // BITMAPINFOHEADER, colour table, pixel rows
  int width = 0, height = 0;
};

// A .bmp file is taken as it is (without its 14-byte file header); a .png
// file becomes a 24-bit bottom-up DIB. False with *error on a bad file.
bool LoadPicture(const std::string& path, Picture* picture, std::string* error);
// The Windows bitmap file layout of a DIB: the file header and the DIB.
package_writer::Bytes BitmapFile(const package_writer::Bytes& dib);
// The page image table with bitmap number `number` (1 ...) replaced.
bool ReplaceTableBitmap(package_writer::Bytes& table, uint32_t number, const package_writer::Bytes& dib);

}  // namespace tarnix_pack
