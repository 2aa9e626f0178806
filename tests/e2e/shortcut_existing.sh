#!/usr/bin/env bash
# A shortcut that was there before the installation, at the path where the
# setup makes its own, and that no earlier installation of the product made:
# it comes back as it was, byte for byte, after a run that is rolled back, after
# the uninstallation, and after an upgrade (which replaces the product's own
# shortcut) and then the uninstallation. Each case compares the whole machine,
# files with hashes, with the machine before.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/lifecycle_prelude.bash" shortcut-existing
build_version v1 1.0
build_version v2 2.0
build_version broken 1.0 "
[[files]]
test = { size = 300000, kind = 'text', corrupt-data = true }
name = 'broken.dat'
"
programs=$(find "$WINEPREFIX/drive_c/users" -ipath '*/Start Menu/Programs' -type d | head -n 1)
[ -n "$programs" ] || fail "no Programs folder in the prefix"
link="$programs/Tarnix Life/Tarnix Life.lnk"
mkdir -p "$programs/Tarnix Life"
# Another product's shortcut: any bytes, zeros included.
printf 'L\0\0\0another product\0\001\002 made this link\r\n' >"$link"
foreign=$(sha256sum <"$link")
snapshot "$src/before.txt"

out=$(quiet_setup broken)
expect_line "$out" "exit: 31"
snapshot "$src/after-rollback.txt"
same_machine "$src/before.txt" "$src/after-rollback.txt" "a run rolled back over an existing shortcut"
echo "rolled back: the existing shortcut stays: passed"

out=$(quiet_setup v1 /L 'C:\setup\v1.log')
expect_line "$out" "exit: 0"
[ "$(sha256sum <"$link")" != "$foreign" ] || fail "the installation did not make its own shortcut"
uninstall() {
  out=$(uninstall_quietly)
  expect_line "$out" "exit: 0"
  # A quiet removal keeps a shared library that no one counts any more.
  rm -f "$(drive_c windows/system32/tarnix_life_shared.dll)"
}
uninstall
snapshot "$src/after-uninstall.txt"
same_machine "$src/before.txt" "$src/after-uninstall.txt" "install and uninstall over an existing shortcut"
echo "install, uninstall: the existing shortcut comes back: passed"

# 1.0 over the other product's shortcut, 2.0 over 1.0's own (replaced as
# before: taken for another product's, it would come back at the end), then
# one uninstallation.
out=$(quiet_setup v1)
expect_line "$out" "exit: 0"
out=$(quiet_setup v2 /L 'C:\setup\v2.log')
expect_line "$out" "exit: 0"
[ "$(sha256sum <"$link")" != "$foreign" ] || fail "2.0 gave the other product's shortcut back"
uninstall
snapshot "$src/after-upgrade.txt"
same_machine "$src/before.txt" "$src/after-upgrade.txt" "1.0 and 2.0 over an existing shortcut, then uninstall"
echo "upgrade, uninstall: the existing shortcut comes back: passed"
