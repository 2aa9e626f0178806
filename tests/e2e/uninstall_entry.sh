#!/usr/bin/env bash
# The uninstall entry that setup.exe writes, read back with `reg query` as
# inventory tools read it; then install -> uninstall of a product with a
# remembered folder, a font whose entry named another file before,
# shortcuts, a shared library and a COM server leaves the machine as it was,
# also when a first run is incomplete because the INI file is in use.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/lifecycle_prelude.bash" uninstall-entry
build_version v1 1.0

# A font of the same name was registered before, for another file.
wine reg add "$fonts" /v "$font_entry" /d 'older-serif.ttf' /f >/dev/null
snapshot "$src/before.txt"
out=$(quiet_setup v1)
expect_line "$out" "exit: 0"
[ -f "$life/bin/class-server.dll" ] || fail "nothing was installed"

where='C:\Program Files\Tarnix Life'
today=$(date +%Y%m%d)
size_kib=$(( ($(cat "$life/app.exe" "$life/bin/class-server.dll" "$life/uninstall.exe" \
  "$(drive_c windows/Fonts)/TarnixSerif.ttf" "$(drive_c windows/system32)/tarnix_life_shared.dll" | wc -c) + 1023) / 1024 ))
while read -r name type data; do
  got=$(wine reg query "$entry" /v "$name" 2>/dev/null | tr -d '\r' | awk -v n="$name" '$1 == n { $1 = ""; print }' | sed 's/^ //')
  [ "$got" = "$type $data" ] || fail "$name: '$got', expected '$type $data'"
done <<TABLE
DisplayName REG_SZ $product
UninstallString REG_SZ "$where\\uninstall.exe"
QuietUninstallString REG_SZ "$where\\uninstall.exe" /Q
DisplayVersion REG_SZ 1.0
Publisher REG_SZ The Tarnix authors
URLInfoAbout REG_SZ https://tarnix.example/life
HelpLink REG_SZ https://tarnix.example/life/help
DisplayIcon REG_SZ $where\\app.exe
InstallLocation REG_SZ $where
InstallDate REG_SZ $today
EstimatedSize REG_DWORD $(printf '0x%x' "$size_kib")
NoModify REG_DWORD 0x1
NoRepair REG_DWORD 0x1
TABLE
[ "$(reg_value "$folder_key" InstallDir)" = "$where" ] || fail "the remembered folder"
tr -d '\r' <"$(drive_c windows)/tarnix-life.ini" | grep_all -xF "Dir=$where" || fail "the remembered folder's INI entry"
wine reg query "$fonts" /v "$font_entry" | tr -d '\r' | grep_all 'REG_SZ *TarnixSerif.ttf$' || fail "the font's entry"
echo "entry: passed"

# The remembered folder's INI file in use: its entry cannot be taken out, so
# the removal is incomplete and the uninstaller and its entry stay; once the
# file is free, the next run removes the rest.
wineserver -w
ready=$(drive_c life-ready)
rm -f "$ready" "$(drive_c life-stop)"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\windows\tarnix-life.ini' 'C:\life-ready' 'C:\life-stop' &
locker=$!
for _ in $(seq 1 100); do [ -f "$ready" ] && break; sleep 0.2; done
[ -f "$ready" ] || fail "the locker did not start"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$where\uninstall.exe" /Q | tr -d '\r')
# A person at the screen is told that the uninstaller stays for another run
# (the questions are answered yes, the shared library kept).
shown=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 6,7 -- "$where\uninstall.exe" | tr -d '\r')
expect_line "$shown" "box: $product Uninstall|Some parts of $product could not be removed. Run the uninstaller again to remove what is left."
expect_line "$shown" "exit: 4"
touch "$(drive_c life-stop)"
wait "$locker" || true
rm -f "$ready" "$(drive_c life-stop)"
expect_line "$out" "exit: 4"
tr -d '\r' <"$(drive_c windows)/tarnix-life.ini" | grep_all -xF "Dir=$where" || fail "the INI entry went while its file was in use"
[ -f "$life/uninstall.exe" ] && [ -n "$(reg_value "$entry" UninstallString)" ] ||
  fail "the uninstaller or its entry went after an incomplete removal"
echo "INI file in use: passed"

out=$(uninstall_quietly)
expect_line "$out" "exit: 0"
snapshot "$src/after.txt"
# A quiet removal keeps a shared library that no one counts any more (the
# safe answer); uncounted, it is the one difference.
grep -q '^file windows/system32/tarnix_life_shared.dll ' "$src/after.txt" || fail "the quiet removal removed the shared library"
same_machine "$src/before.txt" <(grep -v '^file windows/system32/tarnix_life_shared.dll ' "$src/after.txt") "install -> uninstall"
echo "nothing left: passed"
