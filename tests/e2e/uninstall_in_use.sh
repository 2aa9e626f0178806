#!/usr/bin/env bash
# A file in use when the uninstaller runs goes at the next restart, on the NT
# family through a delayed move and on Windows 98 through WININIT.INI; the
# exit code and the last message say so.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/uninstall_prelude.bash" uninstall-in-use
install 'C:\setup\removal.exe'

lock_tool() {  # holds C:\Removal\bin\tool.dat open without sharing
  rm -f "$setup/stop" "$setup/ready"
  wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Removal\bin\tool.dat' 'C:\setup\ready' 'C:\setup\stop' &
  locker=$!
  for _ in $(seq 1 100); do [ -f "$setup/ready" ] && break; sleep 0.2; done
  [ -f "$setup/ready" ] || fail "the locker did not start"
}
unlock_tool() {
  touch "$setup/stop"
  wait "$locker" || true
  wineserver -w
}

# A file in use: removed at the next restart, and the exit code says so.
lock_tool
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 6,1 -- 'C:\Removal\uninst.exe' | tr -d '\r')
echo "$out"
expect_line "$out" "box: Tarnix Removal|Tarnix Removal was removed. Some files will be removed when Windows restarts."
expect_line "$out" "exit: 1"
unlock_tool
[ -f "$c/bin/tool.dat" ] || fail "the file in use was removed at once"
[ ! -f "$c/readme.txt" ] && [ ! -e "$c/uninst.exe" ] || fail "the other files were not removed"
[ -z "$(reg_value "$entry" UninstallString)" ] || fail "the uninstall entry stayed"
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ ! -e "$c/bin/tool.dat" ] || fail "the file in use was not removed at the restart"
# Its folders, empty once it is gone, go with it: nothing of the product stays.
[ ! -e "$c" ] || fail "the folders of the file in use stayed after the restart: $(find "$c")"
echo "file in use: passed"

# The same on Windows 98: the deletion goes into WININIT.INI.
rm -rf "$c"
set_windows_version win98
install 'C:\setup\removal.exe'
lock_tool
# Not through uninstall(): its wait for the prefix would outlast the locker.
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\Removal\uninst.exe' /Q | tr -d '\r')
expect_line "$out" "exit: 1"
unlock_tool
wininit=$(find "$(drive_c windows)" -maxdepth 1 -iname wininit.ini)
[ -n "$wininit" ] || fail "no WININIT.INI"
tr -d '\r' <"$wininit" | grep_all -ixF 'NUL=C:\Removal\bin\tool.dat' || fail "no deletion line in WININIT.INI: $(cat "$wininit")"
[ -f "$c/bin/tool.dat" ] || fail "the file in use was removed at once"
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ ! -e "$c/bin/tool.dat" ] || fail "the file in use was not removed at the restart"
echo "file in use on Windows 98: passed"

# A running program's file (one that can be renamed though not deleted) is
# moved into the temporary folder to go at the restart, and its folders go
# at once: an installation before the restart keeps its new file, and the
# restart takes only the old one.
set_windows_version winxp
rm -rf "$c"
install 'C:\setup\removal.exe'
cp "$c/bin/tool.dat" "$setup/tool.dat"
cp "$TARNIX_WIN32_DIR/file-locker.exe" "$c/bin/tool.dat"  # the product's program, running
echo keep >"$setup/keep.txt"
rm -f "$setup"/ready* "$setup"/stop*
# Another program keeps the session (under Wine a new one is a restart).
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\setup\keep.txt' 'C:\setup\ready1' 'C:\setup\stop1' &
keeper=$!
wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\Removal\bin\tool.dat' 'C:\setup\keep.txt' \
  'C:\setup\ready2' 'C:\setup\stop2' >/dev/null &
program=$!
for _ in $(seq 1 100); do [ -f "$setup/ready1" ] && [ -f "$setup/ready2" ] && break; sleep 0.2; done
[ -f "$setup/ready2" ] || fail "the program did not start"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\Removal\uninst.exe' /Q | tr -d '\r')
expect_line "$out" "exit: 1"
[ ! -e "$c" ] || fail "the program's folders stayed: $(find "$c")"
touch "$setup/stop2"
wait "$program" || true
out=$(harness 'C:\setup\removal.exe' -)
expect_line "$out" "exit: 0"
touch "$setup/stop1"
wait "$keeper" || true
wineserver -w
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
cmp -s "$c/bin/tool.dat" "$setup/tool.dat" || fail "the restart took the file installed after the removal"
out=$(uninstall - /Q)
expect_line "$out" "exit: 0"
[ ! -e "$c" ] || fail "the second removal left: $(find "$c")"
echo "a running program's file, installed again before the restart: passed"
