#!/usr/bin/env bash
# The uninstaller refuses uninstall data that is incomplete, of a newer
# layout, or that names a path outside the install folder: a clear message
# (or in quiet mode only the exit code) and no change to the machine. A file
# in use goes at the next restart.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix uninstall-refusals
setup=$(drive_c setup)
c=$(drive_c Removal)
mkdir -p "$setup"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Removal'
python3 - "$setup/TarnixSerif.ttf" <<'PY'
import sys
b = open("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", "rb").read()
b = b.replace(b"Liberation", b"Tarnixtion").replace("Liberation".encode("utf-16-be"), "Tarnixtion".encode("utf-16-be"))
open(sys.argv[1], "wb").write(b)
PY
sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|" -e "s|@REGISTRY_LIST@||" -e "s|@FONT@|$setup/TarnixSerif.ttf|" \
  "$TARNIX_SOURCE_DIR/tests/e2e/uninstall.toml.in" >"$setup/removal.toml"
pack "$setup/removal.toml" "$setup/removal.exe"
out=$(harness 'C:\setup\removal.exe' -)
expect_line "$out" "exit: 0"
wineserver -w  # the registry script's import runs on its own
cp "$c/uninst.exe" "$setup/intact.exe"

snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" "$WINEPREFIX" \
    '^file setup/' '^dir setup$' 'control\\\\class\\\\\{4d36e96[8e]-' >"$1"
}
uninstall() {  # uninstall ANSWERS [SWITCHES]
  local answers=$1
  shift
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 "$answers" -- 'C:\Removal\uninst.exe' "$@" | tr -d '\r'
  wineserver -w
}
# damage HOW: changes the uninstall data of C:\Removal\uninst.exe.
damage() {
  cp "$setup/intact.exe" "$c/uninst.exe"
  python3 - "$c/uninst.exe" "$1" <<'PY'
import struct, sys
path, how = sys.argv[1], sys.argv[2]
b = bytearray(open(path, "rb").read())
pe = struct.unpack_from("<I", b, 0x3C)[0]
count, optional = struct.unpack_from("<H", b, pe + 6)[0], struct.unpack_from("<H", b, pe + 20)[0]
table = pe + 24 + optional
end = max(sum(struct.unpack_from("<II", b, table + 40 * i + 16)) for i in range(count))
assert struct.unpack_from("<H", b, end)[0] == 4660
if how == "truncate":    # the end marker cut short
    b = b[:-3]
elif how == "layout":    # section 4660 of a layout yet to come
    struct.pack_into("<H", b, end + 8, 2)
elif how == "escape":    # .\bin|tool.dat becomes ..\..|tool.dat
    at = b.index(b"\x05\x00.\\bin\x08\x00tool.dat", end)
    b[at + 2:at + 7] = b"..\\.."
open(path, "wb").write(bytes(b))
PY
}

refusal='box: Uninstall|The uninstall data of this program is incomplete, damaged or of a newer version. Nothing was removed.'
for how in truncate layout escape; do
  damage "$how"
  snapshot "$setup/before.txt"
  out=$(uninstall -)
  expect_line "$out" "$refusal"
  expect_line "$out" "exit: 3"
  out=$(uninstall - /Q)
  expect_line "$out" "exit: 3"
  grep -q '^box:' <<<"$out" && fail "a quiet refusal showed a box: $out"
  snapshot "$setup/after.txt"
  diff "$setup/before.txt" "$setup/after.txt" || fail "refused data ($how) changed the machine"
  [ -f "$c/bin/tool.dat" ] || fail "refused data ($how) removed a file"
  echo "refused ($how): passed"
done

# An unknown switch is refused too.
cp "$setup/intact.exe" "$c/uninst.exe"
out=$(uninstall - /X)
expect_line "$out" "exit: 3"
expect_line "$out" "box: Uninstall|Usage: uninstall [/Q]"
[ -f "$c/bin/tool.dat" ] || fail "a bad switch removed a file"
echo "bad switch: passed"

# A file in use: removed at the next restart, and the exit code says so.
rm -f "$setup/stop" "$setup/ready"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Removal\bin\tool.dat' 'C:\setup\ready' 'C:\setup\stop' &
locker=$!
for _ in $(seq 1 100); do [ -f "$setup/ready" ] && break; sleep 0.2; done
[ -f "$setup/ready" ] || fail "the locker did not start"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 6,1 -- 'C:\Removal\uninst.exe' | tr -d '\r')
echo "$out"
expect_line "$out" "box: Tarnix Removal|Tarnix Removal was removed. Some files will be removed when Windows restarts."
expect_line "$out" "exit: 1"
touch "$setup/stop"
wait "$locker" || true
wineserver -w
[ -f "$c/bin/tool.dat" ] || fail "the file in use was removed at once"
[ ! -f "$c/readme.txt" ] && [ ! -e "$c/uninst.exe" ] || fail "the other files were not removed"
[ -z "$(reg_value "$entry" UninstallString)" ] || fail "the uninstall entry stayed"
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ ! -e "$c/bin/tool.dat" ] || fail "the file in use was not removed at the restart"
echo "file in use: passed"

# The same on Windows 98: the deletion goes into WININIT.INI.
rm -r "$c"
set_windows_version win98
out=$(harness 'C:\setup\removal.exe' -)
expect_line "$out" "exit: 0"
rm -f "$setup/stop" "$setup/ready"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Removal\bin\tool.dat' 'C:\setup\ready' 'C:\setup\stop' &
locker=$!
for _ in $(seq 1 100); do [ -f "$setup/ready" ] && break; sleep 0.2; done
[ -f "$setup/ready" ] || fail "the locker did not start"
out=$(uninstall - /Q)
expect_line "$out" "exit: 1"
touch "$setup/stop"
wait "$locker" || true
wineserver -w
wininit=$(find "$(drive_c windows)" -maxdepth 1 -iname wininit.ini)
[ -n "$wininit" ] || fail "no WININIT.INI"
tr -d '\r' <"$wininit" | grep -qixF 'NUL=C:\Removal\bin\tool.dat' || fail "no deletion line in WININIT.INI: $(cat "$wininit")"
[ -f "$c/bin/tool.dat" ] || fail "the file in use was removed at once"
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ ! -e "$c/bin/tool.dat" ] || fail "the file in use was not removed at the restart"
echo "file in use on Windows 98: passed"
