/*
 * Computes SHA-256 incrementally: Update hashes whole 64-byte blocks and keeps the remainder, and
 * Finish pads through Update and writes the state out big-endian. Blocks picks the plain rounds or
 * the SHA instructions by one flag shared by every hash, false until UseShaInstructions sets it.
 * Both paths leave the eight state words in the same order, so either can continue the other's
 * work. The flag is a plain bool, so set it before other threads hash.
 */
#include "package/sha256.h"

#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#include <immintrin.h>
#define TARNIX_HAVE_SHA_INSTRUCTIONS 1
#endif

namespace tarnix {

namespace {

constexpr uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t kStart[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// n must be 1 to 31: with 0 the left shift would be by 32, which is undefined.
inline uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void PlainBlock(uint32_t state[8], const uint8_t* p) {
  uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] = uint32_t{p[4 * i]} << 24 | uint32_t{p[4 * i + 1]} << 16 | uint32_t{p[4 * i + 2]} << 8 | p[4 * i + 3];
  for (int i = 16; i < 64; ++i) {
    uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
    uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  for (int i = 0; i < 64; ++i) {
    uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // The variables move down from h to a, so each one is read before it is overwritten.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

#ifdef TARNIX_HAVE_SHA_INSTRUCTIONS
bool sha_instructions = false;

bool ProcessorHasShaInstructions() {
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = (c & (1u << 9)) != 0, sse41 = (c & (1u << 19)) != 0;
  // __cpuid_count does not check the leaf it is given, so the highest supported one is asked for
  // first.
  if (__get_cpuid_max(0, nullptr) < 7) return false;
  __cpuid_count(7, 0, a, b, c, d);
  return ssse3 && sse41 && (b & (1u << 29)) != 0;
}

// Lets the compiler emit these instructions in the marked functions alone; they may run only after
// the processor check.
#define TARNIX_SHA_TARGET __attribute__((target("sha,ssse3,sse4.1")))

TARNIX_SHA_TARGET inline __m128i Load(const void* p) {
  __m128i v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

TARNIX_SHA_TARGET inline void Store(void* p, __m128i v) { std::memcpy(p, &v, sizeof v); }

// The state lives in two registers as ABEF and CDGH, the order the round
// instruction takes; each group of four rounds also makes the message
// words of the group four ahead. A thread's stack is only 4-byte aligned
// on 32-bit Windows, and the message words on it must lie on 16 bytes.
TARNIX_SHA_TARGET __attribute__((force_align_arg_pointer))
void BlocksWithShaInstructions(uint32_t h[8], const uint8_t* p, size_t count) {
  // Reverses the bytes of each 32-bit word, as the message is big-endian.
  const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bll, 0x0405060700010203ll);
  __m128i dcba = _mm_shuffle_epi32(Load(h), 0xB1);      // CDAB
  __m128i efgh = _mm_shuffle_epi32(Load(h + 4), 0x1B);  // EFGH
  __m128i abef = _mm_alignr_epi8(dcba, efgh, 8);
  __m128i cdgh = _mm_blend_epi16(efgh, dcba, 0xF0);
  for (; count > 0; --count, p += 64) {
    const __m128i abef_before = abef, cdgh_before = cdgh;
    __m128i w[4];
    for (int i = 0; i < 4; ++i) w[i] = _mm_shuffle_epi8(Load(p + 16 * i), byte_swap);
    for (int g = 0; g < 16; ++g) {
      __m128i k = _mm_add_epi32(w[g & 3], Load(kRound + 4 * g));
      // Each call does two rounds with the low two words of k. Its result is the new ABEF, and the
      // old ABEF becomes CDGH, so the variables swap roles and are back in place after the second
      // call.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(k, 0x0E));
      // w is a ring of four groups: at g = 0, words 16 to 19 replace words 0 to 3, already used.
      // Groups 12 to 15 need no further words.
      if (g < 12) {
        // w[t] = s1(w[t-2]) + w[t-7] + s0(w[t-15]) + w[t-16], four at a time.
        __m128i next = _mm_sha256msg1_epu32(w[g & 3], w[(g + 1) & 3]);
        next = _mm_add_epi32(next, _mm_alignr_epi8(w[(g + 3) & 3], w[(g + 2) & 3], 4));
        w[g & 3] = _mm_sha256msg2_epu32(next, w[(g + 3) & 3]);
      }
    }
    abef = _mm_add_epi32(abef, abef_before);
    cdgh = _mm_add_epi32(cdgh, cdgh_before);
  }
  __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  Store(h, _mm_blend_epi16(feba, dchg, 0xF0));   // DCBA: a b c d in memory
  Store(h + 4, _mm_alignr_epi8(dchg, feba, 8));  // HGFE: e f g h in memory
}
#endif

}  // namespace

void UseShaInstructions(bool system_saves_xmm) {
#ifdef TARNIX_HAVE_SHA_INSTRUCTIONS
  sha_instructions = system_saves_xmm && ProcessorHasShaInstructions();
#endif
}

bool UsingShaInstructions() {
#ifdef TARNIX_HAVE_SHA_INSTRUCTIONS
  return sha_instructions;
#else
  return false;
#endif
}

void Sha256::Blocks(const uint8_t* p, size_t count) {
#ifdef TARNIX_HAVE_SHA_INSTRUCTIONS
  if (sha_instructions) {
    BlocksWithShaInstructions(h_, p, count);
    return;
  }
#endif
  for (; count > 0; --count, p += 64) PlainBlock(h_, p);
}

// pending_ stays unset: only its first used_ bytes are ever read.
Sha256::Sha256() { std::memcpy(h_, kStart, sizeof h_); }

void Sha256::Update(const uint8_t* bytes, size_t n) {
  length_ += n;
  while (n > 0) {
    size_t take = 64 - used_ < n ? 64 - used_ : n;
    if (used_ == 0 && take == 64) {
      // Hashed straight from the caller's memory: of 200 bytes, 192 go as three blocks and 8 wait
      // in pending_.
      take = n & ~size_t{63};  // every whole block at once
      Blocks(bytes, take / 64);
    } else {
      std::memcpy(pending_ + used_, bytes, take);
      used_ += take;
      // A full buffer is hashed at once, so used_ is 0 to 63 between calls.
      if (used_ == 64) {
        Blocks(pending_, 1);
        used_ = 0;
      }
    }
    bytes += take;
    n -= take;
  }
}

void Sha256::Finish(uint8_t digest[kSha256Size]) {
  // Taken before the padding, which Update adds to length_ as well.
  uint64_t bits = length_ * 8;
  uint8_t tail[72] = {0x80};
  // The length must end a block. With 55 bytes pending, pad is 1 and one block suffices; with 56
  // it is 64, filling two blocks and all 72 bytes of tail.
  size_t pad = (used_ < 56 ? 56 : 120) - used_;
  for (int i = 0; i < 8; ++i) tail[pad + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
  Update(tail, pad + 8);
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(h_[i] >> (24 - 8 * j));
}

}  // namespace tarnix
