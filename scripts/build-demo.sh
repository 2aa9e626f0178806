#!/usr/bin/env bash
# Builds the demo's setup: stages the demo program and library (built by
# scripts/build.sh into build/win32), a font and its licence from Debian's
# fonts-liberation and the demo's texts under build/demo/product, then runs
#   tarnix-pack build build/demo/product/tarnix.toml -o build/demo
# and checks the result with tarnix-pack verify. Run scripts/build.sh first.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
product=build/demo/product
rm -rf "$product" && mkdir -p "$product/bin" "$product/fonts"
cp examples/demo/tarnix.toml examples/demo/readme.txt examples/demo/licence.txt "$product/"
cp build/win32/tarnix-demo.exe build/win32/tarnix-greeting.dll "$product/bin/"
cp /usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf "$product/fonts/"
cp /usr/share/doc/fonts-liberation/copyright "$product/fonts/font-licence.txt"
build/host/tarnix-pack build "$product/tarnix.toml" -o build/demo --stub build/win32/setup.exe
build/host/tarnix-pack verify build/demo/setup.exe
echo "demo setup: $root/build/demo/setup.exe"
