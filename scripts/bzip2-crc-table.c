/* Stands in for bzip2's crctable.c in the cross-built libbz2
   (scripts/bootstrap.sh): the same 256 values of its block CRC (polynomial
   0x04c11db7, high bit first), computed before main instead of stored,
   which takes 1 KiB of initialised data off the setup program. Filled by a
   constructor, so that it is complete before any decoding thread starts. */
#include "bzlib_private.h"

UInt32 BZ2_crc32Table[256];

__attribute__((constructor)) static void fillCrc32Table(void)
{
   UInt32 i, k, c;
   for (i = 0; i < 256; i++) {
      c = i << 24;
      for (k = 0; k < 8; k++)
         c = (c & 0x80000000u) ? (c << 1) ^ 0x04c11db7u : c << 1;
      BZ2_crc32Table[i] = c;
   }
}
