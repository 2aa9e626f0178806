#!/usr/bin/env bash
# The same folder written in another form by each version (8.3 names, other
# letter case, a trailing backslash, "\.\", a doubled backslash): the upgrade
# recognises the files both versions have and removes only the one 2.0
# dropped; 2.0's uninstall data names each file once, and one uninstallation
# leaves the machine as it was.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/lifecycle_prelude.bash" upgrade-path-forms
common="
[[files]]
test = { content = 'data of every version' }
name = 'data\\common.dat'

[[files]]
test = { content = 'default settings' }
name = 'settings.ini'
options = ['only-if-missing']
"
build_version v1 1.0 "$common
[[files]]
test = { content = 'dropped by 2.0' }
name = 'old\\dropped.dat'
"
build_version v2 2.0 "$common"
snapshot "$src/before.txt"

# The 8.3 form Wine gives the folder once it exists.
mkdir -p "$life"
printf '@for %%%%I in ("C:\\Program Files\\Tarnix Life") do @echo %%%%~sI\r\n' >"$src/short.bat"
short=$(wine cmd /c "$(winepath -w "$src/short.bat")" | tr -d '\r')
rmdir "$life"
[[ $short == *'~'* ]] || fail "no short form of the folder: $short"
long='C:\Program Files\Tarnix Life'
# 1.0's folder|2.0's folder
cases="$short|$long
$long|$short
$long|C:\\PROGRAM FILES\\tarnix life
$long|$long\\
$long|C:\\Program Files\\.\\Tarnix Life
$long|C:\\Program Files\\\\Tarnix Life"
while IFS='|' read -r first second; do
  out=$(quiet_setup v1 "/T$first")
  expect_line "$out" "exit: 0"
  echo "the user's settings" >"$life/settings.ini"
  out=$(quiet_setup v2 "/T$second")
  expect_line "$out" "exit: 0"
  for file in app.exe bin/class-server.dll data/common.dat uninstall.exe; do
    [ -f "$life/$file" ] || fail "$first -> $second: $file, of both versions, is gone"
  done
  [ "$(cat "$life/settings.ini")" = "the user's settings" ] || fail "$first -> $second: the user's settings are gone"
  [ ! -e "$life/old" ] || fail "$first -> $second: the file 2.0 dropped stayed"
  listing=$(uninstall_listing "$life/uninstall.exe" "$(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe")")
  twice=$(grep '^  file ' <<<"$listing" | sort | uniq -d)
  [ -z "$twice" ] || fail "$first -> $second: the uninstall data names files twice: $twice"
  out=$(uninstall_quietly)
  expect_line "$out" "exit: 0"
  snapshot "$src/after.txt"
  same_machine "$src/before.txt" <(grep -v '^file windows/system32/tarnix_life_shared.dll ' "$src/after.txt") \
    "$first -> $second -> uninstall"
  echo "$first -> $second: passed"
done <<<"$cases"
