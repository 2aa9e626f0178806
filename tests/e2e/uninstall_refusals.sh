#!/usr/bin/env bash
# The uninstaller refuses uninstall data that is incomplete, of a newer
# layout, or that names a path outside the install folder, and unknown
# switches: a clear message (in quiet mode only the exit code) and no change
# to the machine.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/uninstall_prelude.bash" uninstall-refusals
install 'C:\setup\removal.exe'
cp "$c/uninst.exe" "$setup/intact.exe"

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
    struct.pack_into("<H", b, end + 8, 3)
elif how == "escape":    # .\bin|tool.dat becomes ..\..|tool.dat
    at = b.index(b"\x05\x00.\\bin\x08\x00tool.dat", end)
    b[at + 2:at + 7] = b"..\\.."
elif how in ("shared-key", "owned-key"):
    # The RegistryList key becomes HKLM\Software\Classes\*, every file's
    # class key; or a record of section 4680 removes HKLM\Software\Microsoft
    # (64-bit view) whole. Both are keys the system shares.
    old = struct.pack("<IH", 0x80000001, 22) + b"Software\\TarnixRemoval"
    at = b.index(old, end)
    head = at - 12
    assert struct.unpack_from("<HHII", b, head) == (4663, 0, 4 + len(old), 1)
    if how == "shared-key":
        key = b"Software\\Classes\\*"
        record = struct.pack("<IH", 0x80000002, len(key)) + key
        section = struct.pack("<HHII", 4663, 0, 4 + len(record), 1) + record
    else:
        key = b"Software\\Microsoft"
        value = struct.pack("<BBBBI", 2, 1, 0x20, 0, 1) + struct.pack("<H", len(key)) + key + b"\0\0" * 2
        body = struct.pack("<I", 1) + struct.pack("<BH", 1, len(value)) + value
        section = b[head:at + len(old)] + struct.pack("<HHI", 4680, 0, len(body)) + body
    b[head:at + len(old)] = section
open(path, "wb").write(bytes(b))
PY
}

refusal='box: Uninstall|The uninstall data of this program is incomplete, damaged or of a newer version. Nothing was removed.'
for how in truncate layout escape shared-key owned-key; do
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

# While one uninstaller runs (here at its question), another start of it and
# a setup of the product are refused and change nothing: a second removal
# would lower the shared counts again and take away a library that another
# program still counts.
cp "$setup/intact.exe" "$c/uninst.exe"
wine reg add "$shared" /v "$shared_dll" /t REG_DWORD /d 2 /f >/dev/null  # another program counts it too
rm -f "$setup/go" "$setup/first.txt"
snapshot "$setup/before.txt"
wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 '@C:\setup\go,7' -- 'C:\Removal\uninst.exe' \
  >"$setup/first.txt" 2>/dev/null &
first=$!
for _ in $(seq 1 100); do grep -q '^box:' "$setup/first.txt" && break; sleep 0.2; done
grep -q '^box: Tarnix Removal|Remove Tarnix Removal' "$setup/first.txt" || fail "no question: $(cat "$setup/first.txt")"
busy='box: Uninstall|Another installation or removal is running on this computer. Start the uninstaller again when it has ended. Nothing was removed.'
# PROGRAM|SWITCH|EXIT CODE
for run in 'C:\Removal\uninst.exe||3' 'C:\Removal\uninst.exe|/Q|3' 'C:\setup\removal.exe|/Q|-4'; do
  IFS='|' read -r program switch code <<<"$run"
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$program" $switch | tr -d '\r')
  expect_line "$out" "exit: $code"
  if [ -n "$switch" ]; then
    grep -q '^box:' <<<"$out" && fail "a quiet refusal showed a box: $out"
  else
    expect_line "$out" "$busy"
  fi
  echo "$program $switch while the uninstaller runs: refused"
done
# The first one, told no, ends and changes nothing either.
touch "$setup/go"
wait "$first" || true
expect_line "$(tr -d '\r' <"$setup/first.txt")" "exit: 2"
snapshot "$setup/after.txt"
diff "$setup/before.txt" "$setup/after.txt" || fail "a run beside the uninstaller changed the machine"
# Once it has ended, the next one removes the product and lowers the count once.
out=$(uninstall - /Q)
expect_line "$out" "exit: 0"
[ "$(shared_count)" = 0x1 ] || fail "the shared count is $(shared_count), not 1, after one removal"
[ -f "$(drive_c windows/tarnix_removal_shared.dll)" ] || fail "a library that another program counts was removed"
echo "another run beside the uninstaller: passed"
