#!/usr/bin/env bash
# The stub's budget: at most 192 KiB, so that the Package appended to it
# starts within the first 200000 bytes, and never the signature's six bytes
# inside the image itself.
set -euo pipefail
exe=$1
size=$(stat -c %s "$exe")
echo "setup.exe: $size bytes"
[ "$size" -le 196608 ] || { echo "FAIL: setup.exe is larger than 192 KiB"; exit 1; }
if LC_ALL=C grep -c -a -F "$(printf 'wwgT)H')" "$exe" >/dev/null; then
  echo "FAIL: setup.exe contains the Package signature"
  exit 1
fi
