#!/usr/bin/env bash
# What the uninstaller must leave alone. On a machine without a SharedDLLs
# key (a fresh Wine prefix; every Windows has one) the shared libraries are
# counted and removed with the product. Files that the installation found
# and kept are not its own: they stay (a kept shared library too, once its
# count is back at 0), as does a folder that was there, and a kept server
# stays registered. A quiet removal shows no window, keeps a
# shared library no one counts any more, and unregisters no library that
# stays.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
source "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_checks.bash"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix uninstall-safety
setup=$(drive_c setup)
c=$(drive_c Safety)
w=$(drive_c windows)
mkdir -p "$setup" "$c"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|g" "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_safety.toml.in" >"$setup/safety.toml"
build_setup "$setup/safety.toml" "$setup"
shared='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
count() { wine reg query "$shared" /v "C:\\windows\\tarnix_safety_$1.dll" 2>/dev/null | tr -d '\r' | grep -o '0x[0-9a-f]*' || true; }
install() {
  local out
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q | tr -d '\r')
  expect_line "$out" "exit: 0"
  wineserver -w
  rm -f "$w"/tarnix_safety_?.dll.registered  # the servers' trace of their registration
}
same_as() { cmp -s "$1" "$2" || fail "$1 was changed"; }

# The user's own settings, a copy of the server, a library that no one
# counts and an empty folder of the name the product makes are there before.
mkdir "$c/data"
printf 'an uncounted copy' >"$w/tarnix_safety_kept.dll"
printf 'mine=1\r\n' >"$c/settings.ini"
cp "$TARNIX_WIN32_DIR/mark-server.dll" "$c/kept-server.dll"
cp "$c/settings.ini" "$setup/settings.before"
wine reg query "$shared" >/dev/null 2>&1 && fail "the fresh prefix has a SharedDLLs key"
snapshot "$setup/before.txt"
install
[ "$(count a)" = 0x1 ] && [ "$(count b)" = 0x1 ] && [ "$(count kept)" = 0x1 ] ||
  fail "the shared libraries were not counted: $(count a) $(count b) $(count kept)"
same_as "$c/settings.ini" "$setup/settings.before"
[ ! -e "$c/kept-server.dll.registered" ] || fail "the kept server was registered again"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 6,1 -- 'C:\Safety\uninstall.exe' | tr -d '\r')
wineserver -w
echo "$out"
expect_line "$out" "exit: 0"
same_as "$c/settings.ini" "$setup/settings.before"
same_as "$c/kept-server.dll" "$TARNIX_WIN32_DIR/mark-server.dll"
[ ! -e "$c/kept-server.dll.unregistered" ] || fail "the kept server was unregistered"
[ -d "$c/data" ] || fail "the folder that was there before was removed"
[ "$(cat "$w/tarnix_safety_kept.dll")" = 'an uncounted copy' ] || fail "the kept shared library was removed at 0"
[ -z "$(count kept)" ] || fail "the kept shared library's count stayed: $(count kept)"
for x in a b; do
  [ ! -e "$w/tarnix_safety_$x.dll" ] || fail "the shared library $x stayed"
  [ -e "$w/tarnix_safety_$x.dll.unregistered" ] || fail "the shared library $x went without being unregistered"
  rm "$w/tarnix_safety_$x.dll.unregistered"
done
snapshot "$setup/after.txt"
# Left on purpose: the SharedDLLs key, which every Windows has.
diff <(without_own_copy "$setup/before.txt") <(without_own_copy "$setup/after.txt" |
  grep -v -x -F 'key hklm\software\\microsoft\\windows\\currentversion\\shareddlls') ||
  fail "the machine after uninstalling differs from the machine before"
echo "kept files and counts on a fresh machine: passed"

# Another product counts library a and has its copy there; b is counted by
# no one else. Quietly, a goes back to its count and b, at 0, stays: neither
# is unregistered.
printf 'the other product'"'"'s copy' >"$w/tarnix_safety_a.dll"
wine reg add "$shared" /v 'C:\windows\tarnix_safety_a.dll' /t REG_DWORD /d 1 /f >/dev/null
install
[ "$(count a)" = 0x2 ] && [ "$(count b)" = 0x1 ] || fail "counts after installing: $(count a) $(count b)"
out=$(run_traced "$setup/trace.txt" 'C:\Safety\uninstall.exe' /Q)
# Before Wine starts again, which carries out the deletions left for the
# next restart.
snapshot "$setup/quiet.txt"
expect_line "$out" "exit: 0"
no_window "$out" "$setup/trace.txt"
[ "$(count a)" = 0x1 ] || fail "the count of a is not back at 1: $(count a)"
[ -z "$(count b)" ] || fail "the count of b stayed: $(count b)"
for x in a b; do
  [ -e "$w/tarnix_safety_$x.dll" ] || fail "the quiet removal removed the shared library $x"
  [ ! -e "$w/tarnix_safety_$x.dll.unregistered" ] || fail "the shared library $x stays but was unregistered"
done
[ ! -e "$c/readme.txt" ] && [ ! -e "$c/uninstall.exe" ] || fail "the product's own files stayed"
grep -q -E '^file users/[^/]*/temp/tun[0-9a-f]*\.exe ' "$setup/quiet.txt" || fail "the copy in the temporary folder is missing"
if without_own_copy "$setup/quiet.txt" | grep '^error:'; then fail "the copy is not deleted at the next restart"; fi
echo "quiet removal: passed"
