#!/usr/bin/env bash
# The platform bit under one of Wine's Windows version settings.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
version=$1
case "$version" in
  win95) expected="0x2000 0 0" ;;
  win98) expected="0x4000 0 0" ;;
  winme) expected="0x8000 0 0" ;;
  nt40) expected="0x10000 1 1" ;;
  win2k) expected="0x20000 1 0" ;;
  winxp) expected="0x40000 1 0" ;;
  *) fail "unknown version $version" ;;
esac
new_prefix "version-$version"
set_windows_version "$version"
got=$(wine "$TARNIX_WIN32_DIR/version-probe.exe" | tr -d '\r')
[ "$got" = "$expected" ] || fail "$version: expected '$expected', got '$got'"
echo "$version: $got"
