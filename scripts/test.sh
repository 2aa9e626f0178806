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
# A configure without clang (the fuzz targets) or without the Wine build
# drops whole groups of tests without a word: every group must be there.
listing=$(ctest -N)
groups=0
for group in '[A-Z][A-Za-z0-9]*\.' 'pack\.' 'fuzz_' 'layers\.' 'stub\.' 'wine\.' 'e2e\.'; do
  count=$(grep -cE "Test +#[0-9]+: $group" <<<"$listing" || true)
  if [ "$count" = 0 ]; then
    echo "test.sh: no tests of the group /$group/: is clang or the Wine build missing from the configure?" >&2
    exit 1
  fi
  groups=$((groups + 1))
done
echo "test.sh: $groups groups, $(grep -cE 'Test +#' <<<"$listing") tests"
ctest --no-tests=error -j"$(nproc)" --output-on-failure --timeout 600
TARNIX_DECODE_WORKERS=0 ctest --no-tests=error -j"$(nproc)" --output-on-failure --timeout 600 -R '^(wine\.setup|wine\.cleanup|e2e\..*)$'
