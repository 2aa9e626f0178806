#!/usr/bin/env bash
# The components, Start-menu and tasks pages driven like a user: the tree
# with arrows and Space, a fixed component that stays, the setup types, the
# space figure following the choice, a typed Start-menu folder and one left
# out, a cleared task; the ready page's summary; exactly the chosen files and
# shortcuts installed, and the uninstaller removing them. Screenshots of the
# pages stay in build/host/screenshots/choices/.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix choices-wizard
own_display
setup=$(drive_c setup)
c=$(drive_c Choices)
shots="$TARNIX_HOST_DIR/screenshots/choices"
rm -rf "$shots"
build_setup "$TARNIX_SOURCE_DIR/tests/e2e/choices.toml" "$setup"
uninstall() { wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\Choices\uninstall.exe' /Q | tr -d '\r'; }

# The tree: main (fixed), help, its samples, the plug-in. The defaults are
# the typical type; adding help makes the figure grow into megabytes.
cat >"$setup/choose.steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1020
contains 1023 Typical installation
contains 1022 KB of disk space
contains 1021 The program
focus 1020
shot 7-components
key DOWN
contains 1021 Help files
key SPACE
contains 1022 MB of disk space
contains 1023 Full installation
key UP
contains 1021 The program
key SPACE
contains 1023 Full installation
select 1023 2
contains 1023 Compact installation
contains 1022 KB of disk space
select 1023 1
contains 1023 Full installation
contains 1022 1.1 MB
key DOWN
key DOWN
contains 1021 Sample files
key SPACE
contains 1023 Custom installation
shot 7-components-custom
click 1
wait 1025
text 1025 Tarnix Choices
expect 1027 unchecked
shot 9-start-menu
type 1025 ..\Startup
click 1
box 1 not valid
wait 1025
type 1025 My Tools\Choices
click 1
wait 1020 
contains 1046 Additional Tasks
focus 1020
shot 8-tasks
key SPACE
key DOWN
key DOWN
key DOWN
key SPACE
click 1
wait 1046 Ready
contains 1001 Custom installation
contains 1001 Help files
contains 1001 My Tools\Choices
contains 1001 The icon view
shot 4-ready
click 1
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/choose.steps" "$shots" 'C:\setup\setup.exe')
echo "$out"
expect_steps "$out"
expect_line "$out" "exit: 0"
wineserver -w
for f in app.exe help/help.txt plugin.dll list.cfg icons.cfg; do [ -f "$c/$f" ] || fail "$f was not installed"; done
[ ! -e "$c/help/samples" ] || fail "the cleared samples were installed"
[ -f "$(programs)/My Tools/Choices/Choices App.lnk" ] || fail "no shortcut in the typed Start-menu folder"
[ -f "$(programs)/My Tools/Choices/Icon View.lnk" ] || fail "the chosen option made no shortcut"
[ ! -e "$(programs)/My Tools/Choices/List View.lnk" ] || fail "the option left has a shortcut"
[ ! -e "$(programs)/Tarnix Choices" ] || fail "shortcuts went to the default folder"
[ ! -e "$(desktop)/Choices App.lnk" ] || fail "the cleared task made a desktop shortcut"
out=$(uninstall)
expect_line "$out" "exit: 0"
wineserver -w
[ ! -e "$c" ] && [ ! -e "$(programs)/My Tools" ] || fail "the uninstaller left what was chosen"
echo "choosing in the wizard: passed"

# "Don't create a Start Menu folder": no Start-menu shortcut at all; the
# desktop shortcut of the default task is made.
cat >"$setup/nogroup.steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1020
click 1
wait 1025
check 1027 1
expect 1025 disabled
shot 9-start-menu-none
click 1
wait 1020
click 1
wait 1046 Ready
contains 1001 no shortcuts in the Start Menu
click 1
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/nogroup.steps" "$shots" 'C:\setup\setup.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
wineserver -w
[ -z "$(find "$(programs)" -iname '*.lnk')" ] || fail "shortcuts were made without a Start-menu folder: $(find "$(programs)" -iname '*.lnk')"
[ -f "$(desktop)/Choices App.lnk" ] || fail "the desktop shortcut of the default task is missing"
[ ! -e "$c/help" ] || fail "help is not chosen by default"
echo "no Start-menu folder: passed"
