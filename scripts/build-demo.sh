#!/usr/bin/env bash
# Builds the demo's setup: stages the demo program and library (built by
# scripts/build.sh into build/win32), a font and its licence from Debian's
# fonts-liberation and the demo's texts under OUT/product, then runs
#   tarnix-pack build OUT/product/tarnix.toml -o OUT
# and checks the result with tarnix-pack verify.
#   scripts/build-demo.sh [OUT]      (default: build/demo; run scripts/build.sh first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/demo}" && cd "${1:-$root/build/demo}" && pwd)
host=${TARNIX_HOST_DIR:-$root/build/host}
win32=${TARNIX_WIN32_DIR:-$root/build/win32}
product=$out/product
rm -rf "$product" && mkdir -p "$product/bin" "$product/fonts"
cp "$root"/examples/demo/{tarnix.toml,readme.txt,licence.txt} "$product/"
cp "$win32/tarnix-demo.exe" "$win32/tarnix-greeting.dll" "$product/bin/"
cp /usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf "$product/fonts/"
cp /usr/share/doc/fonts-liberation/copyright "$product/fonts/font-licence.txt"
TARNIX_UNINSTALLER=$win32/uninstall.exe \
  "$host/tarnix-pack" build "$product/tarnix.toml" -o "$out" --stub "$win32/setup.exe"
"$host/tarnix-pack" verify "$out/setup.exe"
echo "demo setup: $out/setup.exe"
