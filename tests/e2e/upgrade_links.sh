#!/usr/bin/env bash
# What an upgrade drops goes, but never through a folder of the installation
# that has become a link to another folder: as the uninstaller does, the
# upgrade leaves the files behind it alone.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
new_prefix upgrade-links
setup=$(drive_c setup)
c=$(drive_c Linked)
mkdir -p "$setup"
version() {  # version NAME VERSION [FILES]
  cat >"$setup/$1.toml" <<TOML
[product]
name = "Tarnix Linked"
version = "$2"

[install-folder]
default = 'C:\\Linked\\'

[[files]]
name = "readme.txt"
test = { content = "readme of $2" }
${3:-}
TOML
  pack_setup "$setup/$1.toml" "$setup/$1.exe"
}
version v1 1.0 "
[[files]]
name = 'lib\\a.txt'
test = { content = 'a of 1.0' }

[[files]]
name = 'gone.txt'
test = { content = 'gone in 2.0' }
"
version v2 2.0
install() { wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "C:\\setup\\$1.exe" /Q | tr -d '\r'; }

out=$(install v1)
expect_line "$out" "exit: 0"
[ -f "$c/lib/a.txt" ] || fail "1.0 did not install lib\\a.txt"

# lib becomes a link to a folder of the same shape that is not the product's.
decoy=$(drive_c decoy)
mkdir -p "$decoy"
printf 'not the product'"'"'s' >"$decoy/a.txt"
rm -r "$c/lib"
ln -s ../decoy "$c/lib"
out=$(install v2)
expect_line "$out" "exit: 0"
[ -f "$decoy/a.txt" ] || fail "the upgrade removed a file behind the link"
[ ! -e "$c/gone.txt" ] || fail "the upgrade kept what 2.0 dropped"
[ "$(cat "$c/readme.txt")" = "readme of 2.0" ] || fail "2.0 did not replace the readme"
echo "link below the install folder: passed"
