#!/usr/bin/env bash
# Existing targets: version and language questions, read-only and locked
# files, the replacement at the next restart (carried out by wineboot -r),
# and the WININIT.INI lines of Windows 98.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix existing-files
setup=$(drive_c setup)
c=$(drive_c Exist)
mkdir -p "$setup"

make_package() {  # make_package NAME Q29 Q30: an empty question stays empty
  local empty='"messages.6"'
  [ -n "$2" ] || empty+=', "messages.29"'
  [ -n "$3" ] || empty+=', "messages.30"'
  sed -e "s|@Q29@|$2|; s|@Q30@|$3|; s|@EMPTY@|$empty|; s|@WIN32@|$TARNIX_WIN32_DIR|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/existing_files.toml.in" >"$setup/$1.toml"
  pack_setup "$setup/$1.toml" "$setup/$1.exe"
}

prepare_targets() {
  rm -rf "$c" && mkdir -p "$c"
  cp "$TARNIX_WIN32_DIR/versioned-2-0-0x407.dll" "$c/newer.dll"
  cp "$TARNIX_WIN32_DIR/versioned-1-2-0x407.dll" "$c/older.dll"
  printf 'old read-only' >"$c/ro.txt"
  wine cmd /c 'attrib +R C:\Exist\ro.txt' >/dev/null
  printf 'identical content' >"$c/same.txt"
  printf 'old content' >"$c/differ.txt"
  # Temporary names that are taken: the next free letter is used.
  for name in taken.\$\$A taken.\$\$B older.\$\$A; do printf 'not ours' >"$c/$name"; done
}

lockers=()
lock() {  # lock NAME: holds C:\Exist\NAME open without sharing
  rm -f "$c/$1.ready" "$setup/stop"
  wine "$TARNIX_WIN32_DIR/file-locker.exe" "C:\\Exist\\$1" "C:\\Exist\\$1.ready" 'C:\setup\stop' &
  lockers+=($!)
  for _ in $(seq 1 200); do [ -f "$c/$1.ready" ] && return; sleep 0.1; done
  fail "could not lock $1"
}
unlock() {
  touch "$setup/stop"
  for p in "${lockers[@]}"; do wait "$p" || true; done
  lockers=()
  rm -f "$setup/stop"
}

outcome() { grep -x "outcome: $1 $2" <<<"$out" >/dev/null || fail "expected outcome $2 for $1 in: $out"; }
same_bytes() { cmp -s "$1" "$2" || fail "$1 differs from $2"; }
vers=$TARNIX_WIN32_DIR

# Empty questions: the newer file stays without a question; a file in
# another language is replaced.
make_package quiet "" ""
prepare_targets
lock same.txt
lock differ.txt
out=$(harness 'C:\setup\quiet.exe' -)
echo "$out"
grep -q '^box:' <<<"$out" && fail "a question was asked: $out"
expect_line "$out" "exit: -2"
expect_line "$out" "result: 0 restart: 1"
outcome newer.dll 501
outcome older.dll 23
outcome ro.txt 23
outcome same.txt 23
outcome differ.txt 500
outcome taken.txt 25
[ "$(cat "$c/taken.txt")" = "a new file beside taken names" ] || fail "taken.txt was not installed"
for name in taken.\$\$A taken.\$\$B older.\$\$A; do
  [ "$(cat "$c/$name")" = "not ours" ] || fail "$name was overwritten"
done
ls "$c" | grep_all 'taken\.\$\$C\|older\.\$\$B' && fail "a temporary file was left"
same_bytes "$c/newer.dll" "$vers/versioned-2-0-0x407.dll"
same_bytes "$c/older.dll" "$vers/versioned-1-5-0x409.dll"
[ "$(cat "$c/ro.txt")" = "new read-only" ] || fail "ro.txt was not replaced"
attrs=$(wine cmd /c 'attrib C:\Exist\ro.txt' | tr -d '\r')
[ "${attrs:5:1}" = R ] || fail "ro.txt lost its read-only bit: $attrs"
[ ! -e "$c/same.tmp" ] && ! ls "$c" | grep_all 'same\.\$\$' || fail "the identical file's temporary copy was kept"
[ "$(cat "$c/differ.txt")" = "old content" ] || fail "the locked file was replaced at once"
[ "$(cat "$c/differ.\$\$A")" = "the new content" ] || fail "the new file does not wait under its temporary name"
# Wine carries out pending moves whenever its server starts anew, so the
# entry is read while the lockers keep this session alive.
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations | tr -d '\r')
grep -qi 'differ.\$\$A' <<<"$pending" || fail "no pending move: $pending"
unlock

# The next start of Windows carries out the move.
wine wineboot -r >/dev/null 2>&1 || true  # its exit code says nothing about the moves
wineserver -w
[ "$(cat "$c/differ.txt")" = "the new content" ] || fail "wineboot -r did not replace differ.txt"
[ ! -e "$c/differ.\$\$A" ] || fail "the temporary file is still there after the restart"

# Questions answered no: both libraries stay.
make_package ask "Newer: %s" "Language: %s"
prepare_targets
out=$(harness 'C:\setup\ask.exe' 7,7)
echo "$out"
expect_line "$out" "box: Exist Setup|Newer: C:\\Exist\\newer.dll"
expect_line "$out" "box: Exist Setup|Language: C:\\Exist\\older.dll"
expect_line "$out" "exit: 0"
outcome newer.dll 501
outcome older.dll 501
same_bytes "$c/newer.dll" "$vers/versioned-2-0-0x407.dll"
same_bytes "$c/older.dll" "$vers/versioned-1-2-0x407.dll"

# Answered yes: the newer one is asked about twice (version, then language).
prepare_targets
out=$(harness 'C:\setup\ask.exe' 6,6,6)
expect_line "$out" "box: Exist Setup|Language: C:\\Exist\\newer.dll"
expect_line "$out" "exit: 0"
outcome newer.dll 23
outcome older.dll 23
same_bytes "$c/newer.dll" "$vers/versioned-1-5-0x409.dll"

# Windows 98: replacements and deletions go to WININIT.INI; two deletions
# give two NUL lines.
set_windows_version win98
prepare_targets
lock differ.txt
out=$(harness 'C:\setup\quiet.exe' -)
expect_line "$out" "exit: -2"
pack_setup "$TARNIX_SOURCE_DIR/tests/e2e/sample.toml" "$setup/first.exe"
cp "$setup/first.exe" "$setup/second.exe"
for exe in first second; do
  run=$(leave_wizard "C:\\setup\\$exe.exe" /DEL)
  expect_steps "$run"
  expect_line "$run" "exit: 0"
done
wininit=$(tr -d '\r' <"$(drive_c windows)/wininit.ini" 2>/dev/null || tr -d '\r' <"$(drive_c windows)/WININIT.INI")
echo "$wininit"
expect_line "$wininit" "[Rename]"
grep -qix 'C:\\EXIST\\DIFFER~1.TXT=C:\\EXIST\\DIFFER~1.\$\$A' <<<"$wininit" ||
  grep -qix 'C:\\Exist\\differ.txt=C:\\Exist\\differ.\$\$A' <<<"$wininit" || fail "no replacement line"
[ "$(grep -ci '^NUL=C:\\setup\\first.exe$' <<<"$wininit")" = 1 ] || fail "no deletion line for first.exe"
[ "$(grep -ci '^NUL=C:\\setup\\second.exe$' <<<"$wininit")" = 1 ] || fail "no deletion line for second.exe"
grep -q '^xyz=' <<<"$wininit" && fail "a placeholder line was left"
unlock

# A replacement that cannot be scheduled (WININIT.INI cannot be written) is
# not reported as scheduled: the file was not put in place.
prepare_targets
rm -f "$(drive_c windows)"/[Ww][Ii][Nn][Ii][Nn][Ii][Tt].*
mkdir "$(drive_c windows)/WININIT.INI"
lock differ.txt
out=$(harness 'C:\setup\quiet.exe' -)
expect_line "$out" "exit: 22"
expect_line "$out" "result: 22 restart: 0"
outcome differ.txt 27
ls "$c" | grep_all 'differ\.\$\$' && fail "the temporary file of the failed item was left"
unlock
rmdir "$(drive_c windows)/WININIT.INI"
echo "existing files: passed"
