/*
 * Parses the product details chunk into a ProductDetails and offers a bounded copy and a version
 * comparison for its texts. The parsed texts point into the chunk's bytes without a terminator, so
 * the body must outlive them, and CopyProductText makes the terminated form that CompareVersions
 * needs.
 */
#include "package/product_details.h"

#include <cstring>

namespace tarnix {

namespace {

// The caller has already checked that length bytes lie at this offset.
bool ReadText(ByteView body, size_t at, uint16_t length, ProductText* out) {
  if (length > product::kMaxText) return false;
  const char* text = body.TextAt(at);
  if (std::memchr(text, 0, length) != nullptr) return false;
  out->data = text;
  out->size = length;
  return true;
}

// The next part of a dotted version, as a number; moves text past it and
// its dot.
uint32_t NextPart(const char*& text) {
  uint32_t value = 0;
  int digits = 0;
  while (*text >= '0' && *text <= '9') {
    // Digits past the ninth are consumed but not counted, so value stays within 999999999 and
    // cannot overflow.
    if (digits++ < 9) value = value * 10 + static_cast<uint32_t>(*text - '0');
    ++text;
  }
  while (*text != '\0' && *text != '.') ++text;
  if (*text == '.') ++text;
  return value;
}

}  // namespace

bool ReadProductDetails(ByteView body, ProductDetails* out) {
  *out = ProductDetails();
  if (body.size == 0) return true;
  uint16_t layout = 0, count = 0;
  if (!body.U16(0, &layout) || !body.U16(2, &count) || layout == 0) return false;
  size_t at = 4;
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t tag = 0, length = 0;
    if (!body.U16(at, &tag) || !body.U16(at + 2, &length) || !body.Has(at + 4, length)) return false;
    at += 4;
    bool ok = true;
    // A tag that occurs twice overwrites the earlier value.
    switch (tag) {
      case product::kVersion: ok = ReadText(body, at, length, &out->version); break;
      case product::kPublisher: ok = ReadText(body, at, length, &out->publisher); break;
      case product::kAboutUrl: ok = ReadText(body, at, length, &out->about_url); break;
      case product::kHelpUrl: ok = ReadText(body, at, length, &out->help_url); break;
      case product::kIcon: ok = ReadText(body, at, length, &out->icon); break;
      case product::kOptions: ok = length == 4 && body.U32(at, &out->options); break;
      default: break;
    }
    if (!ok) return false;
    at += length;
  }
  return true;
}

bool CopyProductText(const ProductText& text, char* out, size_t capacity) {
  // Equality fails too: 259 bytes of text need a capacity of 260.
  if (capacity == 0 || text.size >= capacity) return false;
  if (text.size > 0) std::memcpy(out, text.data, text.size);
  out[text.size] = '\0';
  return true;
}

int CompareVersions(const char* a, const char* b) {
  while (*a != '\0' || *b != '\0') {
    // A string that has ended keeps yielding 0: "1.2" against "1.2.1" compares 0 with 1 in the
    // third round and returns -1.
    uint32_t x = NextPart(a), y = NextPart(b);
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace tarnix
