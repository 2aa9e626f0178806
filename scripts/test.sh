#!/usr/bin/env bash
# The test command: installs, builds, and runs every test (native unit tests
# under sanitizers, fuzz smoke runs, Wine tests and end-to-end scenarios),
# then the scenarios again with the setup's decoding workers forced off
# (TARNIX_DECODE_WORKERS=0: blocks decoded on the main thread, files of
# their own straight into their files).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/host
ctest -j"$(nproc)" --output-on-failure --timeout 600
TARNIX_DECODE_WORKERS=0 ctest -j"$(nproc)" --output-on-failure --timeout 600 -R '^(wine\.setup|wine\.cleanup|e2e\..*)$'
