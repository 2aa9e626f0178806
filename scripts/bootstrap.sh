#!/usr/bin/env bash
# Installs everything the builds and tests need, from Debian's packages only.
# Safe to run again: each step checks whether it is already done.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
cache=${TARNIX_CACHE:-$here/.cache}
sudo=""
[ "$(id -u)" = 0 ] || sudo=sudo

packages=(
  cmake make g++ clang pkg-config
  g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev
  zlib1g-dev libbz2-dev libgtest-dev googletest
  wine wine32:i386 xvfb xauth
  liblnk-utils fonts-liberation dpkg-dev libtomlplusplus-dev
  imagemagick fonts-wine python3
  libcli11-dev libpng-dev osslsigncode openssl locales
  liblzma-dev xz-utils
)

missing=()
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  need_update=1
fi
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done

# Source entries are needed to fetch bzip2's sources for the cross build,
# taken from the machine's own archive entries (deb822 or one-line form).
src_list=/etc/apt/sources.list.d/tarnix-src.sources
src_lines=/etc/apt/sources.list.d/tarnix-src.list
if [ ! -f "$src_list" ] && [ ! -f "$src_lines" ]; then
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -e 's/^Types: deb$/Types: deb-src/' "$f"
    echo
  done | $sudo tee "$src_list" >/dev/null
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$src_lines" >/dev/null
  fi
  need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ -n "${need_update:-}" ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

# Locales the language scenarios start Wine in: Wine takes the user's UI
# language and the code page from LANG, and only from a locale that exists.
gen_locales=()
for l in de_DE ru_RU pl_PL; do
  locale -a 2>/dev/null | grep -qx "$l.utf8" || gen_locales+=("$l")
done
if [ ${#gen_locales[@]} -gt 0 ]; then
  for l in "${gen_locales[@]}"; do
    grep -q "^$l.UTF-8 UTF-8" /etc/locale.gen 2>/dev/null ||
      echo "$l.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
  done
  $sudo locale-gen >/dev/null
fi

# libbz2 for mingw: Debian ships none, so build it from Debian's own bzip2 sources.
# Built for size: -O2 measured no faster here and costs 15 KiB of the stub.
bz="$cache/bzip2-mingw"
# Without unwind tables the linker can drop the compressor, which the setup
# never calls (the tables would keep every function alive).
bz_flags="-Os -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -DBZ_NO_STDIO"
# The randomised-block table holds numbers below 1000 in 32-bit cells: as
# constant 16-bit ones it is 1 KiB smaller, with the same values. The CRC
# table is computed at start-up (scripts/bzip2-crc-table.c): 1 KiB less.
bz_recipe="$bz_flags; rNums u16; crc32Table computed in .bss"
if [ ! -f "$bz/lib/libbz2.a" ] || [ "$(cat "$bz/flags" 2>/dev/null)" != "$bz_recipe" ]; then
  work="$cache/bzip2-src"
  rm -rf "$work" && mkdir -p "$work" "$bz/lib" "$bz/include"
  (cd "$work" && apt-get source --download-only bzip2 >/dev/null 2>&1 || apt-get source bzip2 >/dev/null)
  (cd "$work" && dpkg-source -x --no-check ./*.dsc src >/dev/null 2>&1 || true)
  srcdir=$(find "$work" -maxdepth 2 -name bzlib.c -printf '%h\n' | head -n 1)
  [ -n "$srcdir" ] || { echo "bootstrap: bzip2 sources not found" >&2; exit 1; }
  sed -i 's/^Int32 BZ2_rNums\[512\]/const UInt16 BZ2_rNums[512]/' "$srcdir/randtable.c"
  sed -i 's/^extern Int32 BZ2_rNums\[512\];/extern const UInt16 BZ2_rNums[512];/' "$srcdir/bzlib_private.h"
  grep -q '^const UInt16 BZ2_rNums' "$srcdir/randtable.c" &&
    grep -q '^extern const UInt16 BZ2_rNums' "$srcdir/bzlib_private.h" ||
    { echo "bootstrap: bzip2's randomised-block table not found" >&2; exit 1; }
  grep -q '^UInt32 BZ2_crc32Table\[256\] = {' "$srcdir/crctable.c" ||
    { echo "bootstrap: bzip2's CRC table not found" >&2; exit 1; }
  cp "$here/scripts/bzip2-crc-table.c" "$srcdir/crctable.c"
  objs=()
  for f in blocksort huffman crctable randtable compress decompress bzlib; do
    flags=$bz_flags
    # Its one table is zeros: this compiler's data sections for Windows
    # would store them in the file, plain .bss does not.
    [ "$f" = crctable ] && flags=${bz_flags/ -fdata-sections/}
    # shellcheck disable=SC2086
    i686-w64-mingw32-gcc $flags -c "$srcdir/$f.c" -o "$work/$f.o"
    objs+=("$work/$f.o")
  done
  i686-w64-mingw32-ar rcs "$bz/lib/libbz2.a" "${objs[@]}"
  cp "$srcdir/bzlib.h" "$bz/include/"
  echo "$bz_recipe" >"$bz/flags"
  rm -rf "$work"
fi

# Fetches the sources of a Debian source package into a fresh folder and
# unpacks them there: the newest version first, then the older ones the
# archive lists (a security update's files are not always on the mirror).
fetch_source() {  # fetch_source PACKAGE FOLDER
  local package=$1 work=$2 v
  rm -rf "$work" && mkdir -p "$work"
  (cd "$work" && apt-get source --download-only "$package" >/dev/null 2>&1) ||
    for v in $(apt-cache showsrc "$package" | sed -n 's/^Version: //p' | sort -ru); do
      (cd "$work" && rm -f ./* && apt-get source --download-only "$package=$v" >/dev/null 2>&1) && break
    done
  (cd "$work" && dpkg-source -x --no-check ./*.dsc src >/dev/null 2>&1 || true)
}

# zlib's inflate for the setup program, built for size from Debian's zlib
# sources: Debian's libz.a keeps every function of an object and the gzip
# code with its CRC tables, which the setup never uses (it reads zlib
# streams only), and the messages of zutil.c, whose allocation functions
# are all the setup needs of it. The rest of zlib, and deflate for the
# tools, come from Debian's libz.a. The tables of the fixed Huffman codes
# (2 KiB) are built at start-up (BUILDFIXED) by a constructor added to
# inflate.c, so before any decoding thread: zlib builds them on first use,
# which two threads could do at once.
zi="$cache/zlib-inflate-mingw"
zi_flags="-Os -ffunction-sections -fdata-sections -fno-asynchronous-unwind-tables -DNO_GZIP"
zi_recipe="$zi_flags; zutil; fixed tables built before main"
if [ ! -f "$zi/lib/libzinflate.a" ] || [ "$(cat "$zi/flags" 2>/dev/null)" != "$zi_recipe" ]; then
  work="$cache/zlib-src"
  fetch_source zlib "$work"
  srcdir=$(find "$work" -maxdepth 2 -name inflate.c -printf '%h\n' | head -n 1)
  [ -n "$srcdir" ] || { echo "bootstrap: zlib sources not found" >&2; exit 1; }
  mkdir -p "$zi/lib"
  grep -q '^local void fixedtables(state)' "$srcdir/inflate.c" ||
    { echo "bootstrap: zlib's fixedtables not found" >&2; exit 1; }
  cat >>"$srcdir/inflate.c" <<'EOF'

/* Builds the fixed tables before main, so that no two threads do it. */
__attribute__((constructor)) local void buildfixedtables(void)
{
    struct inflate_state state;
    fixedtables(&state);
}
EOF
  objs=()
  for f in inflate inftrees inffast adler32 zutil; do
    flags=$zi_flags
    # The built tables are zeros until then: in .bss, not stored in the
    # file as this compiler's data sections for Windows would.
    [ "$f" = inflate ] && flags="${zi_flags/ -fdata-sections/} -DBUILDFIXED"
    # shellcheck disable=SC2086
    i686-w64-mingw32-gcc $flags -c "$srcdir/$f.c" -o "$work/$f.o"
    objs+=("$work/$f.o")
  done
  rm -f "$zi/lib/libzinflate.a"
  i686-w64-mingw32-ar rcs "$zi/lib/libzinflate.a" "${objs[@]}"
  echo "$zi_recipe" >"$zi/flags"
  rm -rf "$work"
fi

# The public-domain LZMA decoder (three files of C) from Debian's lzma
# sources. Both builds compile it themselves: the setup for size, the native
# tree under the sanitizers and the fuzzer. The builder encodes with
# Debian's liblzma (raw LZMA1, the same stream).
ld="$cache/lzma-decoder"
ld_files="LzmaDec.c LzmaDec.h Types.h"
if [ "$(cat "$ld/files" 2>/dev/null)" != "$ld_files" ]; then
  work="$cache/lzma-src"
  fetch_source lzma "$work"
  srcdir=$(find "$work" -maxdepth 3 -name LzmaDec.c -path '*/C/*' -printf '%h\n' | head -n 1)
  [ -n "$srcdir" ] || { echo "bootstrap: lzma sources not found" >&2; exit 1; }
  rm -rf "$ld" && mkdir -p "$ld"
  for f in $ld_files; do cp "$srcdir/$f" "$ld/"; done
  echo "$ld_files" >"$ld/files"
  rm -rf "$work"
fi

# GoogleTest for mingw, built from Debian's googletest sources.
gt="$cache/gtest-mingw"
if [ ! -f "$gt/lib/libgtest.a" ]; then
  rm -rf "$cache/gtest-build"
  cmake -S /usr/src/googletest -B "$cache/gtest-build" \
    -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON \
    -DCMAKE_INSTALL_PREFIX="$gt" >/dev/null
  cmake --build "$cache/gtest-build" -j"$(nproc)" >/dev/null
  cmake --install "$cache/gtest-build" >/dev/null
  rm -rf "$cache/gtest-build"
fi
echo "bootstrap: ready"
