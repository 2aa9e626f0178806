#!/usr/bin/env bash
# Registry values, an association and environment entries from a manifest in
# words, installed by setup.exe: each reads back as written, the association
# opens a document with the product's program, and the uninstaller takes back
# exactly what was added: the machine afterwards is the machine before, but
# for the value kept on purpose.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix system-entries
setup=$(drive_c setup)
mkdir -p "$setup"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|g" "$TARNIX_SOURCE_DIR/tests/e2e/system_entries.toml.in" >"$setup/system.toml"
build_setup "$setup/system.toml" "$setup"
listing=$("$TARNIX_HOST_DIR/tarnix-pack" inspect "$setup/setup.exe")
grep -qF 'HKLM\Software\Classes\.tnxdoc\(default) text "Tarnix.Document" (removed while unchanged, association)' <<<"$listing" ||
  fail "inspect does not show the association: $listing"
grep -qF 'environment user PATH append "#InstallDir#\bin"' <<<"$listing" || fail "inspect does not show PATH: $listing"

snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" "$WINEPREFIX" \
    '^file setup/' '^dir setup$' 'control\\\\class\\\\\{4d36e96[8e]-' >"$1"
}
values='HKCU\Software\Tarnix Vendor\System\Values'
# Someone else's PATH entry, a value the product finds in place, and another
# program's association of the extension, which the product takes over and
# gives back.
wine reg add 'HKCU\Environment' /v PATH /t REG_EXPAND_SZ /d 'C:\Other Tools;%USERPROFILE%\bin' /f >/dev/null
wine reg add 'HKCR\.tnxdoc' /ve /d 'Other.Document' /f >/dev/null
# The user's own copy of the extension's key: on Windows a value written to
# HKCR would land there, and the machine-wide association be one user's.
wine reg add 'HKCU\Software\Classes\.tnxdoc' /v Mine /d own /f >/dev/null
wine reg add 'HKCU\Software\Tarnix Shared' /v Theme /d light /f >/dev/null
snapshot "$setup/before.txt"

out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q '/L"C:\setup\setup.log"' | tr -d '\r')
expect_line "$out" "exit: 0"
wineserver -w
log=$(tr -d '\r' <"$setup/setup.log")
grep -qF 'registry: HKEY_CURRENT_USER\Software\Tarnix Shared\Theme = "dark": kept, one is there' <<<"$log" ||
  fail "the log does not name the value found in place: $log"

# Every type reads back as written: the values as Wine stores them.
hive_value() {  # hive_value FILE KEY NAME: the stored form of a value ("@" the default)
  python3 - "$@" <<'PY'
import sys
path, key, name = sys.argv[1:]
want = "[" + key.replace("\\", "\\\\") + "]"
inside = False
for line in open(path, encoding="utf-8", errors="replace"):
    line = line.rstrip("\n")
    if line.startswith("["):
        inside = line.split("] ")[0] + "]" == want
    elif inside and line.startswith(name + "="):
        print(line[len(name) + 1:])
PY
}
while IFS='|' read -r name stored; do
  got=$(hive_value "$WINEPREFIX/user.reg" 'Software\Tarnix Vendor\System\Values' "$name")
  [ "$got" = "$stored" ] || fail "$name: expected $stored, found '$got'"
done <<'TABLE'
"Text"|"C:\\System Entries\\data"
"Hash"|"C# and F#"
"Expandable"|str(2):"%SystemRoot%\\tarnix"
"Number"|dword:deadbeef
"Wide"|hex(b):88,77,66,55,44,33,22,11
"List"|str(7):"one\0C:\\System Entries\\two\0"
"Bytes"|hex:00,01,fe,ff
@|"the default value"
TABLE
[ "$(reg_value 'HKCU\Software\Tarnix Shared' Theme)" = light ] || fail "a value in place was written over"
[ "$(hive_value "$WINEPREFIX/system.reg" 'Software\Classes\.tnxdoc' @)" = '"Tarnix.Document"' ] ||
  fail "the association is not the machine's"
[ -z "$(hive_value "$WINEPREFIX/user.reg" 'Software\Classes\.tnxdoc' @)" ] || fail "the association went to the user's classes"
[ "$(reg_value 'HKCU\Environment' TARNIX_HOME)" = 'C:\System Entries' ] || fail "TARNIX_HOME: $(reg_value 'HKCU\Environment' TARNIX_HOME)"
path_now=$(reg_value 'HKCU\Environment' PATH)
[ "$path_now" = 'C:\Other Tools;%USERPROFILE%\bin;C:\System Entries\bin' ] || fail "PATH: $path_now"

# The association: the shell opens a document with the product's program.
printf 'a document' >"$setup/letter.tnxdoc"
wine start /wait 'C:\setup\letter.tnxdoc' >/dev/null 2>&1 || true
for _ in $(seq 1 50); do [ -f "$(drive_c 'System Entries/bin/viewer.log')" ] && break; sleep 0.2; done
tr -d '\r' <"$(drive_c 'System Entries/bin/viewer.log')" | grep_all -F 'args="C:\setup\letter.tnxdoc"|' ||
  fail "the document was not opened by the product: $(cat "$(drive_c 'System Entries/bin/viewer.log')" 2>/dev/null)"
rm -f "$(drive_c 'System Entries/bin/viewer.log')"
echo "install: passed"

# A second installation adds the PATH entry no second time.
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q | tr -d '\r')
expect_line "$out" "exit: 0"
wineserver -w
[ "$(reg_value 'HKCU\Environment' PATH)" = "$path_now" ] || fail "PATH after a second installation: $(reg_value 'HKCU\Environment' PATH)"
# The extended data holds each installation's give-back records once: the
# second section is as long as the first.
listing=$(uninstall_listing "$(drive_c 'System Entries/uninstall.exe')" "$(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe")") ||
  fail "unreadable uninstall data: $listing"
[ "$(grep '^section 4670 ' <<<"$listing" | sort -u | wc -l)" = 1 ] || fail "section 4670 grew: $listing"

# Someone else changes the association's command meanwhile: it stays theirs.
wine reg add 'HKCR\Tarnix.Document\shell\open\command' /ve /d 'notepad.exe "%1"' /f >/dev/null
wineserver -w
uninstaller=$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix System' UninstallString)
uninstaller=${uninstaller#\"}
uninstaller=${uninstaller%\"}
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$uninstaller" /Q | tr -d '\r')
expect_line "$out" "exit: 0"
wineserver -w
[ "$(wine reg query 'HKCR\Tarnix.Document\shell\open\command' /ve 2>/dev/null | tr -d '\r' | grep -c notepad)" = 1 ] ||
  fail "a command that names another program was removed"
wine reg delete 'HKCR\Tarnix.Document' /f >/dev/null
[ "$(reg_value 'HKCU\Software\Tarnix Vendor\Kept' Licence)" = accepted ] || fail "the value to keep was removed"
wine reg delete 'HKCU\Software\Tarnix Vendor' /f >/dev/null
snapshot "$setup/after.txt"
# What the uninstaller leaves on purpose: its copy in the temporary folder,
# deleted at the next restart.
without_own_copy() {
  grep -v -E '^file users/[^/]*/temp/tun[0-9a-f]*\.exe [0-9]+$' "$1" |
    grep -v -E 'session manager\\"PendingFileRenameOperations"=str\(7\):"\\\\\?\?\\\\C:\\\\users\\\\[^\\]*\\\\Temp\\\\tun[0-9A-Fa-f]*\.exe(\\0)+"$' || true
}
diff <(without_own_copy "$setup/before.txt") <(without_own_copy "$setup/after.txt") ||
  fail "the machine after uninstalling differs from the machine before"
echo "uninstall: passed"

# An upgrade replaces the uninstall data (no extend): what the first version
# changed is still undone, from the state before it. The user has no PATH of
# their own, and TARNIX_HOME an earlier value; the keys, the association and
# the PATH the first version made go, and TARNIX_HOME gets its value back.
sed 's|^extend = true.*|extend = false|' "$setup/system.toml" >"$setup/replacing.toml"
build_setup "$setup/replacing.toml" "$setup"
wine reg delete 'HKCU\Environment' /v PATH /f >/dev/null
wine reg add 'HKCU\Environment' /v TARNIX_HOME /d 'C:\Earlier' /f >/dev/null
snapshot "$setup/before.txt"
for _ in 1 2; do
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q | tr -d '\r')
  expect_line "$out" "exit: 0"
done
wineserver -w
[ "$(reg_value 'HKCU\Environment' PATH)" = 'C:\System Entries\bin' ] || fail "PATH: $(reg_value 'HKCU\Environment' PATH)"
[ "$(reg_value 'HKCU\Environment' TARNIX_HOME)" = 'C:\System Entries' ] || fail "TARNIX_HOME was not set"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$uninstaller" /Q | tr -d '\r')
expect_line "$out" "exit: 0"
wineserver -w
[ "$(reg_value 'HKCU\Software\Tarnix Vendor\Kept' Licence)" = accepted ] || fail "the value to keep was removed"
! wine reg query 'HKCU\Software\Tarnix Vendor\System' >/dev/null 2>&1 || fail "the product's key stays after an upgrade"
wine reg delete 'HKCU\Software\Tarnix Vendor' /f >/dev/null
snapshot "$setup/after.txt"
diff <(without_own_copy "$setup/before.txt") <(without_own_copy "$setup/after.txt") ||
  fail "after an upgrade and the uninstallation the machine differs from the machine before"
echo "upgrade and uninstall: passed"
