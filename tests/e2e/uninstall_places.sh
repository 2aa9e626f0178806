#!/usr/bin/env bash
# Where the uninstaller works, and what it leaves for another run. A folder
# of the installation replaced by a link to another folder is not followed:
# the removal is incomplete, the uninstaller and its entry stay, and the run
# after the link is gone removes the rest without lowering a count twice. A
# copy of the uninstaller elsewhere removes nothing there. When its copy in
# the temporary folder cannot start, the uninstaller goes at the restart and
# refuses to run again before it; after an incomplete removal the copy that
# keeps the marks starts beside the uninstaller, and an uninstaller that
# cannot take them at once gets them all the same. A product in a drive's
# root leaves the drive's folders alone.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
source "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_checks.bash"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix uninstall-places
setup=$(drive_c setup)
c=$(drive_c Places)
mkdir -p "$setup"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|g" "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_places.toml.in" >"$setup/places.toml"
build_setup "$setup/places.toml" "$setup"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Places'
shared='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
dll='C:\windows\tarnix_places.dll'
count() { wine reg query "$shared" /v "$dll" 2>/dev/null | tr -d '\r' | grep -o '0x[0-9a-f]*' || true; }
install() {  # install [SWITCHES]
  local out
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q "$@" | tr -d '\r')
  expect_line "$out" "exit: 0"
}
run() {  # run ANSWERS PROGRAM [SWITCHES]: waits for the copy in the temporary folder too
  local answers=$1
  shift
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 "$answers" -- "$@" | tr -d '\r'
  wineserver -w
}

# Another product counts the library.
cp "$TARNIX_WIN32_DIR/mark-server.dll" "$(drive_c windows)/tarnix_places.dll"
wine reg add "$shared" /v "$dll" /t REG_DWORD /d 1 /f >/dev/null
install
[ "$(count)" = 0x2 ] || fail "the installation did not count: $(count)"

# lib becomes a link to a folder of the same shape that is not the product's.
decoy=$(drive_c decoy)
mkdir -p "$decoy/sub"
printf 'not the product'"'"'s' >"$decoy/a.txt"
printf 'not the product'"'"'s' >"$decoy/sub/b.txt"
rm -r "$c/lib"
ln -s ../decoy "$c/lib"
out=$(run - 'C:\Places\uninstall.exe' /Q)
expect_line "$out" "exit: 4"
[ -f "$decoy/a.txt" ] && [ -f "$decoy/sub/b.txt" ] || fail "files behind the link were removed"
[ ! -e "$c/readme.txt" ] || fail "the file beside the link stayed"
[ -f "$c/uninstall.exe" ] || fail "the uninstaller of an incomplete removal was removed"
[ -n "$(reg_value "$entry" UninstallString)" ] || fail "the uninstall entry of an incomplete removal was removed"
[ "$(count)" = 0x1 ] || fail "the count is not 1: $(count)"
echo "link below the install folder: passed"

# Once the link is gone, the second run removes the rest; the count stays.
rm "$c/lib"
out=$(run - 'C:\Places\uninstall.exe' /Q)
expect_line "$out" "exit: 0"
[ "$(count)" = 0x1 ] || fail "the second run lowered the count again: $(count)"
[ ! -e "$c" ] || fail "the second run left $(find "$c")"
[ -z "$(reg_value "$entry" UninstallString)" ] || fail "the uninstall entry stayed"
echo "second run: passed"

# A copy of the uninstaller in another folder removes nothing there.
install
other=$(drive_c Other)
mkdir -p "$other"
cp "$c/uninstall.exe" "$other/uninstall.exe"
printf 'mine' >"$other/readme.txt"
out=$(run 1 'C:\Other\uninstall.exe')
expect_line "$out" "box: Uninstall|This uninstaller belongs to C:\\Places\\uninstall.exe and removes nothing when it is started from another place. To remove the program, start that one or use Add/Remove Programs. Nothing was removed."
expect_line "$out" "exit: 3"
out=$(run - 'C:\Other\uninstall.exe' /Q)
expect_line "$out" "exit: 3"
grep -q '^box:' <<<"$out" && fail "a quiet refusal showed a box: $out"
[ "$(cat "$other/readme.txt")" = mine ] || fail "the copy removed a file of its own folder"
[ "$(count)" = 0x2 ] || fail "the copy changed the count: $(count)"
[ -f "$c/readme.txt" ] || fail "the copy removed the product"
rm -r "$other"
echo "copy elsewhere: passed"

# No temporary folder, so no copy: the uninstaller and its folder go at the
# next restart, and until then it does not run again. Wine carries out those
# deletions whenever its server starts anew, so a program of the test's own
# keeps this session alive meanwhile.
for name in TEMP TMP; do wine reg add 'HKCU\Environment' /v $name /d 'C:\nowhere' /f >/dev/null; done
wineserver -k 2>/dev/null || true  # the server may have ended by itself already
printf 'alive' >"$setup/alive"
rm -f "$setup/alive.ready" "$setup/stop"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\setup\alive' 'C:\setup\alive.ready' 'C:\setup\stop' &
alive=$!
for _ in $(seq 1 100); do [ -f "$setup/alive.ready" ] && break; sleep 0.1; done
[ -f "$setup/alive.ready" ] || fail "the keep-alive program did not start"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\Places\uninstall.exe' /Q | tr -d '\r')
expect_line "$out" "exit: 1"
[ "$(count)" = 0x1 ] || fail "the count is not 1: $(count)"
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations | tr -d '\r')
grep -qiF 'C:\Places\uninstall.exe' <<<"$pending" || fail "the uninstaller is not deleted at the restart: $pending"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 1 -- 'C:\Places\uninstall.exe' | tr -d '\r')
expect_line "$out" "box: Uninstall|The program was removed already. This uninstaller is deleted when Windows restarts. Nothing was changed."
expect_line "$out" "exit: 3"
[ "$(count)" = 0x1 ] || fail "the run after the removal lowered the count again: $(count)"
touch "$setup/stop"
wait "$alive" || true
for name in TEMP TMP; do wine reg delete 'HKCU\Environment' /v $name /f >/dev/null; done
wineserver -w
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ ! -e "$c" ] || fail "the restart left $(find "$c")"
echo "no copy: passed"

# No temporary folder after an incomplete removal: the copy that writes the
# marks into the uninstaller starts beside it instead, so that the next run
# does not lower the count a second time.
install
[ "$(count)" = 0x2 ] || fail "the installation did not count: $(count)"
rm -r "$c/lib"
ln -s ../decoy "$c/lib"
for name in TEMP TMP; do wine reg add 'HKCU\Environment' /v $name /d 'C:\nowhere' /f >/dev/null; done
wineserver -k 2>/dev/null || true
out=$(run - 'C:\Places\uninstall.exe' /Q)
expect_line "$out" "exit: 4"
[ "$(count)" = 0x1 ] || fail "the count is not 1: $(count)"
for name in TEMP TMP; do wine reg delete 'HKCU\Environment' /v $name /f >/dev/null; done
rm "$c/lib"
out=$(run - 'C:\Places\uninstall.exe' /Q)
expect_line "$out" "exit: 0"
[ "$(count)" = 0x1 ] || fail "the run after a removal without a copy lowered the count again: $(count)"
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ ! -e "$c" ] || fail "the restart left $(find "$c")"
echo "no copy after an incomplete removal: passed"

# The uninstaller cannot take the marks at once: read-only, or held by
# another program (a scanner) for longer than the copy waits. A read-only
# one takes them all the same and stays read-only; a held one gets them at
# the next restart and refuses to run before it. Either way the next run
# does not lower the count a second time.
for how in read-only held; do
  install
  [ "$(count)" = 0x2 ] || fail "$how: the installation did not count: $(count)"
  rm -r "$c/lib"
  ln -s ../decoy "$c/lib"
  if [ $how = read-only ]; then
    wine attrib +r 'C:\Places\uninstall.exe' >/dev/null 2>&1
    out=$(run - 'C:\Places\uninstall.exe' /Q)
    expect_line "$out" "exit: 4"
    [ "$(stat -c %A "$c/uninstall.exe")" = -r-xr-xr-x ] || fail "the uninstaller is not read-only any more"
  else
    rm -f "$setup/held.ready" "$setup/stop"
    wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Places\uninstall.exe' 'C:\setup\held.ready' 'C:\setup\stop' &
    held=$!
    for _ in $(seq 1 100); do [ -f "$setup/held.ready" ] && break; sleep 0.1; done
    [ -f "$setup/held.ready" ] || fail "the program holding the uninstaller did not start"
    out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\Places\uninstall.exe' /Q | tr -d '\r')
    expect_line "$out" "exit: 4"
    pending=
    for _ in $(seq 1 150); do
      pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' || true)
      grep -qiF 'Places\uninstall.exe' <<<"$pending" && break
      sleep 0.1
    done
    grep -qiF 'Places\uninstall.exe' <<<"$pending" || fail "the marks are not kept for the restart: $pending"
    out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 1 -- 'C:\Places\uninstall.exe' | tr -d '\r')
    expect_line "$out" "box: Uninstall|Some parts of the program were not removed, and this uninstaller can run again only after Windows restarts. Nothing was changed."
    expect_line "$out" "exit: 3"
    touch "$setup/stop"
    wait "$held" || true
    wineserver -w
    wine wineboot -r >/dev/null 2>&1 || true
    wineserver -w
  fi
  [ "$(count)" = 0x1 ] || fail "$how: the count is not 1: $(count)"
  rm "$c/lib"
  out=$(run - 'C:\Places\uninstall.exe' /Q)
  expect_line "$out" "exit: 0"
  [ "$(count)" = 0x1 ] || fail "$how: the next run lowered the count again: $(count)"
  [ ! -e "$c" ] || fail "$how: the next run left $(find "$c")"
  echo "uninstaller $how after an incomplete removal: passed"
done

# A product in the root of drive C: the drive's folders stay, among them the
# current folder of the uninstaller, the temporary folder, empty now.
wine reg delete "$shared" /v "$dll" /f >/dev/null
temp=$(drive_c users/root/Temp)
[ -d "$temp" ] || temp=$(find "$(drive_c users)" -mindepth 2 -maxdepth 2 -iname temp ! -path '*/Public/*' | head -n 1)
install /T 'C:\'
[ -f "$(drive_c readme.txt)" ] && [ -f "$(drive_c uninstall.exe)" ] || fail "nothing was installed in C:\\"
wineserver -w
find "$temp" -mindepth 1 -delete
out=$(run - 'C:\uninstall.exe' /Q)
expect_line "$out" "exit: 0"
[ -d "$temp" ] || fail "the temporary folder was removed"
[ ! -e "$(drive_c readme.txt)" ] && [ ! -e "$(drive_c lib)" ] || fail "the product's files stayed"
[ -d "$(drive_c windows)" ] || fail "C:\\windows is gone"
echo "drive root: passed"
