// Bitmaps come from the Package: the background picture as a bitmap file,
// the page pictures as packed bitmaps in the page image table. Whatever the
// bytes, a valid view must cover only bytes inside the block, since the
// system reads header, colour table and rows from exactly there.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "common/dib_layout.h"
#include "wizard/decoration_layout.h"

using namespace tarnix;

namespace {

volatile uint32_t g_sink;

// Reads every byte the view hands to the system; ASan reports any outside
// the block, which is allocated at its exact size.
void TouchView(const DibView& v, const uint8_t* begin, size_t size) {
  if (!v.valid()) return;
  const uint8_t* end = begin + size;
  size_t table = kBitmapInfoHeaderSize + 4u * v.colour_count;
  if (v.info < begin || v.info + table > end || v.bits != v.info + table ||
      v.bits + v.bits_size > end || v.bits_size != static_cast<size_t>(v.stride) * v.height)
    __builtin_trap();
  uint32_t sum = 0;
  for (const uint8_t* p = v.info; p < v.bits + v.bits_size; ++p) sum += *p;
  uint8_t entries[kPaletteEntries][4];
  if (DibPaletteEntries(v, entries)) sum += entries[255][0];
  g_sink = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint8_t* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (!copy) return 0;
  if (size) std::memcpy(copy, data, size);
  ByteView bytes{copy, size};

  DibView v;
  if (ReadPackedDib(bytes, &v)) TouchView(v, copy, size);
  if (ReadBitmapFile(bytes, &v)) TouchView(v, copy, size);
  // The same bytes as a page image table: its first numbers and one far out.
  for (uint32_t n : {0u, 1u, 2u, 3u, 0x40000001u, 0xFFFFFFFFu})
    if (FindPageImage(bytes, n, &v)) TouchView(v, copy, size);
  std::free(copy);
  return 0;
}
