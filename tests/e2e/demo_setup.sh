#!/usr/bin/env bash
# The demo's setup, built as the README says, installed by the real loader
# and engine: program, shared library, font, readme, shortcuts, uninstaller.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix demo-setup
bash "$TARNIX_SOURCE_DIR/scripts/build-demo.sh" "$(drive_c demo)" >/dev/null
# /N: the demo program, offered at the end, is not started.
out=$(harness 'C:\demo\setup.exe' 6 /N)  # yes, create the folder
echo "$out"
expect_line "$out" "exit: 0"
c=$(find "$WINEPREFIX/drive_c" -maxdepth 2 -type d -name 'Tarnix Demo' | head -n 1)
[ -n "$c" ] || fail "no Tarnix Demo folder"
for f in tarnix-demo.exe readme.txt licence.txt font-licence.txt uninstall.exe; do
  [ -f "$c/$f" ] || fail "$f is not in $c"
done
cmp -s "$(drive_c windows/system32)/tarnix-greeting.dll" "$TARNIX_WIN32_DIR/tarnix-greeting.dll" || fail "the shared library"
[ -f "$(drive_c windows/Fonts)/LiberationSerif-Regular.ttf" ] || fail "the font"
[ -n "$(find "$WINEPREFIX/drive_c/users" -ipath '*/Programs/Tarnix Demo/Tarnix Demo.lnk')" ] || fail "the Start-menu shortcut"
[ -n "$(find "$WINEPREFIX/drive_c/users" -maxdepth 3 -ipath '*/Desktop/Tarnix Demo.lnk')" ] || fail "the desktop shortcut of its task"
wineserver -w
[ "$(reg_value 'HKLM\Software\Tarnix Demo' InstallDir)" = 'C:\Program Files\Tarnix Demo' ] || fail "the remembered folder"
echo "demo setup: installed into $c"
