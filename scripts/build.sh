#!/usr/bin/env bash
# Installs what is needed and builds both trees: build/win32 (mingw) and
# build/host (clang, sanitizers, fuzzers, and the Wine tests registered).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/bootstrap.sh
jobs=$(nproc)
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
cmake --build build/win32 -j"$jobs"
CC=clang CXX=clang++ cmake -S . -B build/host -DCMAKE_BUILD_TYPE=Debug \
  -DTARNIX_WIN32_DIR="$PWD/build/win32" >/dev/null
cmake --build build/host -j"$jobs"
