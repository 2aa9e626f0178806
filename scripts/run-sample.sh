#!/usr/bin/env bash
# The main job: builds setup.exe and a sample Package and runs the setup
# under Wine in a fresh prefix of its own, then shows what it did.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
root="$PWD/build/sample"
scripts/wine-fixture.sh "$root" setup
export TARNIX_EXIT_HOOK="scripts/wine-fixture.sh '$root' cleanup"
trap "$TARNIX_EXIT_HOOK" EXIT
export TARNIX_WINE_ROOT="$root" TARNIX_WIN32_DIR="$PWD/build/win32"
# The installed sample stays in its prefix to be looked at.
export TARNIX_KEEP_PREFIX=1
source scripts/wine-lib.sh
new_prefix sample
mkdir -p "$(drive_c setup)"
build/host/make-test-package sample build/win32/setup.exe "$(drive_c setup)/setup.exe"
echo "setup.exe: $(stat -c %s build/win32/setup.exe) bytes; with its Package: $(stat -c %s "$(drive_c setup)/setup.exe") bytes"
wine build/win32/test-driver.exe run 120000 - -- 'C:\setup\setup.exe' | tr -d '\r'
# The wizard is not part of setup.exe yet; the installation harness runs the
# same Package's installation with the real loader and engine.
harness 'C:\setup\setup.exe' -
echo "installed:"
(cd "$(drive_c 'Program Files/Tarnix Sample')" && find . -print | sort | sed 's/^/  /')
