#!/usr/bin/env bash
# The uninstaller's budget: at most 64 KiB.
set -euo pipefail
exe="${TARNIX_WIN32_DIR:?run through ctest}/uninstall.exe"
size=$(stat -c %s "$exe")
echo "uninstall.exe: $size bytes"
[ "$size" -le 65536 ] || { echo "FAIL: uninstall.exe is larger than 64 KiB"; exit 1; }
