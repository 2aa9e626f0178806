#!/usr/bin/env bash
# Runs that fail, and how they leave the machine: data that fails its check,
# too little disk space, a folder that cannot be created or is declined.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
# The shortcuts of a run stay in the prefix: no menu entries outside it.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix failures
setup=$(drive_c setup)
mkdir -p "$setup"

manifest() {  # manifest NAME FOLDER EXTRA_FILES: a small package
  cat >"$setup/$1.toml" <<TOML
[product]
name = "Tarnix Fail"
[install-folder]
default = '$2'
[uninstall]
enabled = false
[[language]]
texts.messages = { 0 = "Fail Setup", 6 = "Create the folder?", 32 = "Bad data in %s. Go on?" }
[[files]]
name = "first.txt"
test = { content = "first" }
$3
[[files]]
name = "third.txt"
test = { content = "third" }
TOML
  pack_setup "$setup/$1.toml" "$setup/$1.exe"
}

bad='[[files]]
name = "second.txt"
test = { content = "second, with a wrong checksum", bad-checksum = true }'
manifest checksum 'C:\Bad\' "$bad"
c=$(drive_c Bad)

# /R accepts the data without asking.
out=$(harness 'C:\setup\checksum.exe' 6 /R)
grep -q '^box:.*Bad data' <<<"$out" && fail "/R still asked: $out"
expect_line "$out" "exit: 0"
[ -f "$c/third.txt" ] || fail "/R did not go on"

# Answered yes: the file is used as decoded.
rm -rf "$c"
out=$(harness 'C:\setup\checksum.exe' 6,6)
expect_line "$out" "box: Fail Setup|Create the folder?"
expect_line "$out" "box: Fail Setup|Bad data in C:\\Bad\\second.txt. Go on?"
expect_line "$out" "exit: 0"
[ "$(cat "$c/second.txt")" = "second, with a wrong checksum" ] || fail "yes did not keep the data"

# Answered no: result 21, the temporary file removed, and the earlier items
# taken back with the folder the run made.
rm -rf "$c"
out=$(harness 'C:\setup\checksum.exe' 6,7)
expect_line "$out" "exit: 21"
expect_line "$out" "outcome: first.txt 25"
[ ! -e "$c" ] || fail "the failed run left $(find "$c")"

# Every temporary name of an item taken: a write failure (19); none of the
# files that hold those names is touched.
manifest taken 'C:\Taken\' ''
c=$(drive_c Taken)
mkdir -p "$c"
for code in $(seq 65 126); do
  [ "$code" = 92 ] || [ "$code" = 124 ] && continue  # backslash, bar
  printf -v letter "\\x$(printf %x "$code")"
  printf 'not ours' >"$c/first.\$\$$letter"
done
out=$(harness 'C:\setup\taken.exe' -)
expect_line "$out" "exit: 19"
[ -z "$(grep -L -x 'not ours' "$c"/first.*)" ] || fail "a file under a taken name was changed"
[ "$(ls "$c" | wc -l)" = 60 ] || fail "files under taken names were added or removed: $(ls "$c")"

# Declining to create the folder: −1, nothing written.
manifest plain 'C:\Declined\' ''
out=$(harness 'C:\setup\plain.exe' 7)
expect_line "$out" "box: Fail Setup|Create the folder?"
expect_line "$out" "exit: -1"
[ ! -e "$(drive_c Declined)" ] || fail "a declined folder was created"

# A folder that cannot be created (a file stands in its way): 5.
manifest blocked 'C:\windows\win.ini\sub\' ''
out=$(harness 'C:\setup\blocked.exe' 6)
expect_line "$out" "exit: 5"

# Too little room: 100 items of nearly 4 GiB each are more than this disk
# has; the sizes are added in 64 bits, so the sum does not wrap.
huge=""
for i in $(seq 1 100); do
  huge+=$(printf '\n[[files]]\nname = "huge%d.bin"\ntest = { content = "x", declared-size = 4000000000 }\n' "$i")
done
manifest huge 'C:\Huge\' "$huge"
out=$(harness 'C:\setup\huge.exe' 6)
expect_line "$out" "exit: 11"
# The folder the run made for it goes too.
[ ! -e "$(drive_c Huge)" ] || fail "the folder or files are left although the disk is too small: $(ls "$(drive_c Huge)")"
# So does the one a quiet setup makes for the installation it cannot start.
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\setup\huge.exe' /Q | tr -d '\r')
expect_line "$out" "exit: 11"
[ ! -e "$(drive_c Huge)" ] || fail "the folder made for a run that installed nothing stayed"

# A disk that fills up while the uninstall data is written. The install
# folder is a small file system of its own with room for the uninstaller, a
# page for each file and two to spare, but not for the records that follow;
# the space check looks at drive C: and lets the run start.
full=$(drive_c Full)
mkdir -p "$full"
long=$(printf 'folder%.0s' $(seq 1 25))  # 150 characters
full_manifest() {  # full_manifest NAME FILES TOML: FILES files and TOML, into C:\Full\
  local files="" i
  for i in $(seq 1 "$2"); do
    files+=$(printf '\n[[files]]\nname = "%s\\\\file-with-a-long-name-to-fill-the-records-%03d.txt"\ntest = { content = "%d" }\n' "$long" "$i" "$i")
  done
  cat >"$setup/$1.toml" <<TOML
[product]
name = "Tarnix $1"
[install-folder]
default = 'C:\\Full\\'
$3
$files
TOML
  pack_setup "$setup/$1.toml" "$setup/$1.exe"
}
without_own_copy() { python3 "$TARNIX_SOURCE_DIR/tests/tools/without_own_copy.py" "$1" || true; }
snapshot_full() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" --hashes "$WINEPREFIX" \
    '^file setup/' '^dir setup(/|$)' 'control\\\\class\\\\\{4d36e96[8e]-' ' hkcu\\console' >"$1"
}
# on_small_disk NAME FILES: mounts the small file system and runs the quiet
# setup NAME with a log; false when no tmpfs can be mounted.
on_small_disk() {
  local pages=$((($(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe") + 4095) / 4096 + $2 + 2))
  mount -t tmpfs -o size=$((pages * 4096)) tarnix-full "$full" 2>/dev/null || return 1
  TARNIX_EXIT_HOOK="umount '$full' 2>/dev/null || true"
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "C:\\setup\\$1.exe" /Q /L "C:\\setup\\$1.log" |
    tr -d '\r')
  log=$(tr -d '\r' <"$setup/$1.log")
}
# The 150 records of the files section take about 32 KiB: the run is rolled
# back with the remembered folder, which comes after that section.
full_manifest Full 150 "registry = { root = \"HKCU\", key = 'Software\\Tarnix Full', value = \"Dir\" }"
# The files section fits; the record of a 20000-byte registry value after it
# does not. The installation stays and fails, its data ends after the files
# section, and what that data no longer records is taken back at once: the
# shortcuts and their folders, the registry values (one put back as it was),
# the association, the environment entries and the remembered folder; a
# shortcut another product had made where the run made its own comes back.
# The uninstaller removes the files and the entry: the machine is as before.
blob=$(python3 -c 'print(" ".join(["5a"] * 20000))')
full_manifest Later 2 "registry = { root = \"HKCU\", key = 'Software\Tarnix Later\Folder', value = \"Dir\" }
ini = { file = 'C:\tarnix-later.ini', section = \"Setup\", key = \"Dir\" }
remember = true
[[files]]
name = \"later.exe\"
test = { content = \"a program\" }
shortcut = { name = \"Later.lnk\", folders = ['Tarnix Later\Tools'] }
desktop = { name = \"Later Desktop.lnk\" }
[[registry]]
root = \"HKCU\"
key = 'Software\Tarnix Later\Values'
name = \"Small\"
value = \"recorded before the disk is full\"
[[registry]]
root = \"HKCU\"
key = 'Software\Tarnix Later Shared'
name = \"Theme\"
value = \"dark\"
[[registry]]
root = \"HKCU\"
key = 'Software\Tarnix Later\Values'
name = \"Blob\"
type = \"binary\"
value = \"$blob\"
[[association]]
extension = \".tnxlater\"
prog-id = \"Tarnix.Later\"
program = \"later.exe\"
[[environment]]
name = \"PATH\"
scope = \"user\"
append = '#InstallDir#\bin'
[[environment]]
name = \"TARNIX_LATER\"
scope = \"user\"
set = '#InstallDir#'"
# Values in place before: one the run writes over, and the user's PATH.
wine reg add 'HKCU\Software\Tarnix Later Shared' /v Theme /d light /f >/dev/null
wine reg add 'HKCU\Environment' /v PATH /t REG_EXPAND_SZ /d 'C:\Other Tools' /f >/dev/null
# And another product's shortcut where the run makes Later.lnk: it goes
# aside, and comes back when the run takes its shortcuts back.
programs=$(find "$WINEPREFIX/drive_c/users" -ipath '*/Start Menu/Programs' -type d | head -n 1)
[ -n "$programs" ] || fail "no Programs folder in the prefix"
mkdir -p "$programs/Tarnix Later/Tools"
printf 'L\0\0\0another product made this link\r\n' >"$programs/Tarnix Later/Tools/Later.lnk"
snapshot_full "$setup/before-full.txt"
# The small file system is not in the snapshots: what it holds is looked at
# before it goes.
left_on_small_disk() { wineserver -w; find "$full" -mindepth 1 | head -n 5; }
if on_small_disk Full 150; then
  [ -z "$(left_on_small_disk)" ] || fail "the rollback left $(left_on_small_disk)"
  umount "$full"
  expect_line "$out" "exit: 19"
  grep -q 'uninstall data: C:\\Full\\uninstall.exe: cannot be written' <<<"$log" ||
    fail "the failure was not in the uninstall data: $log"
  snapshot_full "$setup/after-full.txt"
  diff "$setup/before-full.txt" "$setup/after-full.txt" || fail "the full disk left changes"
  on_small_disk Later 3
  expect_line "$out" "exit: 19"
  grep -q 'uninstall data: C:\\Full\\uninstall.exe: cut after the files$' <<<"$log" || fail "not cut: $log"
  grep -q 'Blob = 20000 bytes: written$' <<<"$log" || fail "the value was not written: $log"
  grep -q 'Later.lnk -> C:\\Full\\later.exe: created$' <<<"$log" || fail "no shortcut was made: $log"
  grep -q ' rollback: the changes after the files were undone$' <<<"$log" || fail "not taken back: $log"
  [ -z "$(reg_value 'HKCU\Software\Tarnix Later\Values' Blob)" ] || fail "the value the data lost stayed"
  [ "$(reg_value 'HKCU\Software\Tarnix Later Shared' Theme)" = light ] || fail "the value written over is not back"
  [ "$(reg_value 'HKCU\Environment' PATH)" = 'C:\Other Tools' ] || fail "PATH: $(reg_value 'HKCU\Environment' PATH)"
  [ -f "$full/later.exe" ] || fail "the recorded files did not stay"
  grep -aq 'another product made this link' "$programs/Tarnix Later/Tools/Later.lnk" ||
    fail "the shortcut that was there before is not back"
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\Full\uninstall.exe' /Q | tr -d '\r')
  expect_line "$out" "exit: 0"
  [ -z "$(left_on_small_disk)" ] || fail "the uninstaller left $(left_on_small_disk)"
  umount "$full"
  snapshot_full "$setup/after-later.txt"
  # The uninstaller's own copy waits for the restart; nothing else differs.
  diff <(without_own_copy "$setup/before-full.txt") <(without_own_copy "$setup/after-later.txt") | cut -c 1-200 ||
    fail "the data cut short left changes"
else
  echo "failures: the full-disk cases need a tmpfs mount; passed over"
fi
echo "failures: passed"
