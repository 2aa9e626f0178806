#!/usr/bin/env bash
# The test command: installs, builds, and runs every test (native unit tests
# under sanitizers, fuzz smoke runs, Wine tests and end-to-end scenarios).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cd build/host
ctest -j"$(nproc)" --output-on-failure --timeout 600
