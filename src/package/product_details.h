// The product details chunk (6120): what the uninstall entry and an upgrade
// need to know of the product beyond its name. Setups made before it exist
// carry none, and loaders made before it pass the chunk over.
//
// Body, little-endian:
//   u16  layout (1; a larger one is read as far as its fields go)
//   u16  number of fields
//   per field: u16 tag, u16 length, length bytes
// Texts are stored without terminator. A tag this build does not know is
// passed over, so later builds may add fields.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/byte_reader.h"

namespace tarnix {

constexpr uint16_t kChunkProductDetails = 6120;

namespace product {
enum Tag : uint16_t {
  kVersion = 1,    // "1.2.3": the uninstall entry's DisplayVersion
  kPublisher = 2,  // Publisher
  kAboutUrl = 3,   // URLInfoAbout
  kHelpUrl = 4,    // HelpLink
  kIcon = 5,       // the main program, below the install folder: DisplayIcon
  kOptions = 6,    // u32, kRefuseDowngrade
};
constexpr uint32_t kRefuseDowngrade = 0x1;
constexpr size_t kMaxText = 259;
}  // namespace product

struct ProductText {
  const char* data = nullptr;
  uint16_t size = 0;
  bool empty() const { return size == 0; }
};

struct ProductDetails {
  ProductText version, publisher, about_url, help_url, icon;
  uint32_t options = 0;
};

// False when the body does not hold its fields, or a text is longer than
// kMaxText or holds a zero byte. An empty view is a setup without details.
[[nodiscard]] bool ReadProductDetails(ByteView body, ProductDetails* out);

// Copies a text into a terminated buffer; false when it does not fit.
bool CopyProductText(const ProductText& text, char* out, size_t capacity);

// Compares two dotted versions ("1.10" > "1.9", "2" == "2.0"); each part is
// read as a number, up to 9 digits, and anything after the digits of a part
// is ignored. Returns -1, 0 or 1.
int CompareVersions(const char* a, const char* b);

}  // namespace tarnix
