#!/usr/bin/env bash
# setup.exe's own wizard, driven like a user: every page of the default
# theme, Back and Next, the licence's accept button, a typed folder that does
# not exist yet, the launch check box, the documents button and Cancel; the
# machine is checked afterwards. Screenshots of every page stay in
# build/host/screenshots/wizard/.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix wizard-install
# A display of its own: keys and screenshots meet no other test's windows.
own_display
setup=$(drive_c setup)
target=$(drive_c "Tarnix Target")
shots="$TARNIX_HOST_DIR/screenshots/wizard"
mkdir -p "$setup"
rm -rf "$shots"
make_package() {  # make_package NAME LARGE_FILE_SIZE
  sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@LARGE@|$2|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/wizard_install.toml.in" >"$setup/$1.toml"
  pack_setup "$setup/$1.toml" "$setup/$1.exe"
}
# The documents button opens .tnxdoc files with a program that records it.
wine reg add 'HKCR\.tnxdoc' /ve /d TarnixDoc /f >/dev/null
wine reg add 'HKCR\TarnixDoc\shell\open\command' /ve /d '"C:\Tarnix Target\sample.exe" "%1"' /f >/dev/null

# Every page, with a large file so that the progress page can be seen.
make_package full 12000000
cat >"$setup/full.steps" <<'STEPS'
wait 1000 Welcome
expect 1045 disabled
place 1045 251 326 75 23
place 1 326 326 75 23
place 2 411 326 75 23
origin
shot 0-welcome
click 1
wait 1046 Information
shot 1-information
click 1045
wait 1045
expect 1045 disabled
click 1
wait 1046 Information
click 1
wait 1002
expect 1 disabled
check 1002 1
expect 1 enabled
check 1003 1
expect 1 disabled
check 1002 1
shot 2-licence
click 1
wait 1004
text 1004 C:\Program Files\Tarnix Sample
place 1004 28 142 404 21
place 1005 438 141 31 23
contains 1016 MB
contains 1019 MB
shot 3-folder
type 1004 C:\Tarnix Target
click 1
box 7 does not exist
wait 1004
click 1
box 6 does not exist
wait 1046 Ready
contains 1001 C:\Tarnix Target
text 1 &Install
shot 4-ready
click 1
wait 1009
sleep 300
shot 5-progress
wait 1015
expect 1015 checked
expect 1014 visible
text 1 &Finish
shot 6-finish
click 1014
click 1
wait 100 Setup has ended
shot 10-closing
click 2
STEPS
out=$(wizard "$setup/full.steps" "$shots" 'C:\setup\full.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"

# The pages as drawn: the welcome page's white body beside its picture; the
# folder page's white header with its etched line (the header colour's
# halves above white), and its body in the system's face colour, as the
# button bar.
read -r ox oy < <(sed -n 's/^origin: //p' <<<"$out" | head -n 1)
printf '%s\n' "$((ox + 400)) $((oy + 300)) FFFFFF" >"$setup/welcome.pixels"
check_pixels "$shots/0-welcome.png" "$setup/welcome.pixels" || fail "the welcome page's body"
printf '%s\n' "$((ox + 100)) $((oy + 56)) 7F7F7F" "$((ox + 100)) $((oy + 57)) FFFFFF" \
  "$((ox + 300)) $((oy + 4)) FFFFFF" >"$setup/folder.pixels"
check_pixels "$shots/3-folder.png" "$setup/folder.pixels" || fail "the folder page's header"
[ "$(pixel "$shots/3-folder.png" $((ox + 300)) $((oy + 300)))" = "$(pixel "$shots/3-folder.png" $((ox + 20)) $((oy + 340)))" ] ||
  fail "the folder page's body and the button bar differ in colour"

# What the machine holds now.
for f in sample.exe readme.tnxdoc data/catalog.dat data/large.bin uninst.exe; do
  [ -f "$target/$f" ] || fail "$f was not installed"
done
[ "$(stat -c %s "$target/data/large.bin")" = 12000000 ] || fail "large.bin has the wrong size"
cmp -s "$target/sample.exe" "$TARNIX_WIN32_DIR/record-start.exe" || fail "sample.exe differs"
for _ in $(seq 1 50); do [ -f "$target/sample.log" ] && break; sleep 0.2; done
grep -qiE 'read(me|~)' "$target/sample.log" || fail "the documents button opened nothing: $(cat "$target/sample.log" 2>/dev/null)"
[ "$(grep -c '^args=|' "$target/sample.log")" = 1 ] || fail "the ticked launch box did not start the program once"
wineserver -w
[ "$(reg_value 'HKLM\Software\Tarnix Sample' InstallDir)" = 'C:\Tarnix Target' ] || fail "install folder value"
[ "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Sample' UninstallString)" = '"C:\Tarnix Target\uninst.exe"' ] || fail "UninstallString"
grep -q '^Folder=C:\\Tarnix Target' "$(drive_c tarnix.ini)" || fail "INI entry"
listing=$(uninstall_listing "$target/uninst.exe" 3000) || fail "unreadable uninstall data: $listing"
grep -qxF '  file .\data|large.bin|0' <<<"$listing" || fail "large.bin is not recorded: $listing"
grep -q '^shortcuts' <<<"$listing" || grep_all '^section 4662' <<<"$listing" || fail "no shortcut section: $listing"
[ -n "$(find "$WINEPREFIX/drive_c/users" -path '*Start Menu/Programs/Tarnix Sample/Tarnix Sample.lnk')" ] ||
  fail "no Start-menu shortcut"
echo "wizard install: every page passed"

# /N: the launch box starts cleared, and the program is not started; the
# keyboard alone goes through the pages: Enter for the default button, Alt
# and a letter for a mnemonic, Tab round every control of the folder page
# and its buttons, Escape for Cancel.
rm -f "$target/sample.log"
make_package small 1000
cat >"$setup/keys.steps" <<'STEPS'
wait 1000 Welcome
key RETURN
wait 1046 Information
key RETURN
wait 1002
expect 1 disabled
key ALT+A
expect 1002 checked
expect 1 enabled
key ALT+N
wait 1004
focus 1
key TAB
focus 2
key TAB
focus 1004
key TAB
focus 1005
key TAB
focus 1045
key TAB
focus 1
key RETURN
wait 1046 Ready
key RETURN
wait 1015
expect 1015 unchecked
key RETURN
wait 100
key ESCAPE
STEPS
out=$(wizard "$setup/keys.steps" - 'C:\setup\small.exe' /N)
expect_steps "$out"
expect_line "$out" "exit: 0"
sleep 1
[ ! -f "$target/sample.log" ] || fail "/N started the program: $(cat "$target/sample.log")"
echo "wizard by keyboard with /N: passed"
