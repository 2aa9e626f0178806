// Byte by byte the sum is a chain of two dependent instructions per byte,
// which alone costs a quarter of the time of decoding well-packed data. It
// is taken sixteen bytes at a time instead: as long as no carry reaches bit
// 31, j steps give rotl(sum, j) plus the bytes weighted 2^(j-1-i). Those
// weighted bytes stay below 2^(j+8), so a carry could only reach bit 31
// through bits j+8..30 of rotl(sum, j), that is bits 8..30-j of the sum,
// and for j < 16 all of those ranges hold bits 8..15. While these eight
// bits are not all ones the block form is exact; otherwise (one block in
// 256) the block goes byte by byte.
#include "package/checksum.h"

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#define TARNIX_HAVE_SSE2 1
#endif

namespace tarnix {

namespace {

bool wide_checksum = false;

constexpr uint32_t RotateLeft(uint32_t v, unsigned k) { return (v << k) | (v >> (32 - k)); }

// The block form needs no carry to reach bit 31 (see above).
constexpr bool BlockFormExact(uint32_t sum) { return (sum & 0xFF00) != 0xFF00; }

uint32_t ChecksumBytewise(uint32_t sum, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) sum = RotateLeft(sum, 1) + bytes[i];
  return sum;
}

uint32_t ChecksumInBlocks(uint32_t sum, const uint8_t* bytes, size_t n) {
  for (; n >= 16; n -= 16, bytes += 16) {
    if (!BlockFormExact(sum)) {
      sum = ChecksumBytewise(sum, bytes, 16);
      continue;
    }
    uint32_t high = 0, low = 0;  // two chains, so that they run side by side
#pragma GCC unroll 8  // the size-optimised build would otherwise keep a loop that spills
    for (int i = 0; i < 8; ++i) {
      high = high * 2 + bytes[i];
      low = low * 2 + bytes[8 + i];
    }
    sum = RotateLeft(sum, 16) + (high << 8) + low;
  }
  return ChecksumBytewise(sum, bytes, n);
}

#ifdef TARNIX_HAVE_SSE2
// The same blocks with the weighted sum taken by SSE2: each half of the
// block is widened to eight 16-bit lanes and multiplied by 128, 64, ... 1.
__attribute__((target("sse2"))) uint32_t ChecksumInWideBlocks(uint32_t sum, const uint8_t* bytes,
                                                               size_t n) {
  const __m128i weights = _mm_setr_epi16(128, 64, 32, 16, 8, 4, 2, 1);
  const __m128i zero = _mm_setzero_si128();
  for (; n >= 16; n -= 16, bytes += 16) {
    if (!BlockFormExact(sum)) {
      sum = ChecksumBytewise(sum, bytes, 16);
      continue;
    }
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i high = _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weights);
    __m128i low = _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weights);
    __m128i t = _mm_add_epi32(_mm_slli_epi32(high, 8), low);
    t = _mm_add_epi32(t, _mm_shuffle_epi32(t, 0x4E));  // add the lanes
    t = _mm_add_epi32(t, _mm_shuffle_epi32(t, 0xB1));
    sum = RotateLeft(sum, 16) + static_cast<uint32_t>(_mm_cvtsi128_si32(t));
  }
  return ChecksumBytewise(sum, bytes, n);
}
#endif

}  // namespace

void UseWideChecksum(bool enable) { wide_checksum = enable; }

uint32_t UpdateChecksum(uint32_t sum, const uint8_t* bytes, size_t n) {
#ifdef TARNIX_HAVE_SSE2
  if (wide_checksum) return ChecksumInWideBlocks(sum, bytes, n);
#endif
  return ChecksumInBlocks(sum, bytes, n);
}

}  // namespace tarnix
