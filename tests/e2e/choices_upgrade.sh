#!/usr/bin/env bash
# The choices of one installation are the next one's defaults: 1.0 installed
# into a folder of the user's with a Start-menu folder, a component and a
# task other than the defaults; 2.0 quietly, without switches, takes them
# over (and its new component's default); the wizard of 2.0 shows them, the
# folders and descriptions as they are written ("&" and "<" no markup) on
# the ready page, and remembers "no shortcuts" as well; a switch still wins
# over what is remembered. One uninstallation then leaves the machine as it
# was. 2.0 over an installation without kept choices takes its defaults.
# Screenshots stay in build/host/screenshots/choices-upgrade/.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix choices-upgrade
setup=$(drive_c setup)
k=$(drive_c 'Program Files/Keep & Co')
shots="$TARNIX_HOST_DIR/screenshots/choices-upgrade"
rm -rf "$shots"
mkdir -p "$setup"

# manifest VERSION [EXTRA_TOML]: the product; 2.0 adds a component that is
# on by default.
manifest() {
  cat <<TOML
[product]
name = "Tarnix Keep"
version = "$1"

[start-menu]
folder = "Tarnix Keep"

[[component]]
name = "main"
description = "The program"
fixed = true

[[component]]
name = "docs"
description = "Manuals <b>& notes</b>"
default = false

[[component]]
name = "plugin"
description = "The plug-in"

[[task]]
name = "desktopicon"
description = "A desktop <i>shortcut</i>"

[[files]]
name = "app.exe"
component = "main"
shortcut = { name = "Keep App" }
desktop = { name = "Keep App", task = "desktopicon" }
test = { content = "the program $1" }

[[files]]
name = "manual.txt"
folder = "docs"
component = "docs"
shortcut = { name = "Manual" }
test = { content = "the manual" }

[[files]]
name = "plugin.dll"
component = "plugin"
test = { content = "the plug-in" }
${2:-}
TOML
}
manifest 1.0 >"$setup/v1.toml"
manifest 2.0 '
[[component]]
name = "extras"
description = "Extras"

[[files]]
name = "extra.dat"
folder = "extras"
component = "extras"
test = { content = "new in 2.0" }
' >"$setup/v2.toml"
build_setup "$setup/v1.toml" "$setup/v1"
build_setup "$setup/v2.toml" "$setup/v2"

run() {  # run VERSION [SWITCHES]: a quiet run with a log, C:\setup\run.log
  local version=$1
  shift
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "C:\\setup\\$version\\setup.exe" /Q /L 'C:\setup\run.log' \
    "$@" | tr -d '\r'
  wineserver -w
}
expect_installed() {  # expect_installed WHAT LINES...
  local what=$1 got want
  shift
  want=$(printf '%s\n' "$@" | sort)
  got=$(installed_listing "$k")
  [ "$got" = "$want" ] || fail "$what: installed
$got
instead of
$want"
}
log_has() { tr -d '\r' <"$setup/run.log" | grep_all -F -- "$1" || fail "the log lacks '$1': $(cat "$setup/run.log")"; }
# Files with their hashes and registry values, less the allowed differences:
# the setups and their logs (C:\setup, this test's own), the display class
# keys Wine rewrites when it starts its display driver, its console settings
# (written by the first console program of the prefix), and the
# uninstaller's own copy in the temporary folder with its deletion at the
# next restart (the copy cannot delete itself while it runs).
snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" --hashes "$WINEPREFIX" \
    '^file setup/' '^dir setup(/|$)' 'control\\\\class\\\\\{4d36e96[8e]-' '^file users/[^/]*/temp/tun' \
    'PendingFileRenameOperations' ' hkcu\\console' >"$1"
}
snapshot "$setup/before.txt"

# 1.0 with the manuals but not the plug-in, no desktop shortcut, and an
# install folder and a Start-menu folder of the user's.
out=$(run v1 '/T"C:\Program Files\Keep & Co"' /COMPONENTS=docs /TASKS= '/GROUP="R&D Tools\Keep"')
expect_line "$out" "exit: 0"
expect_installed "1.0" files/app.exe files/docs/manual.txt "menu/R&D Tools/Keep/Keep App.lnk" \
  "menu/R&D Tools/Keep/Manual.lnk"

# 2.0, quiet and without switches: the same choices, and the new component
# that is on by default.
out=$(run v2)
expect_line "$out" "exit: 0"
expect_installed "2.0 without switches" files/app.exe files/docs/manual.txt files/extras/extra.dat \
  "menu/R&D Tools/Keep/Keep App.lnk" "menu/R&D Tools/Keep/Manual.lnk"
[ "$(cat "$k/app.exe")" = "the program 2.0" ] || fail "2.0 did not replace the program"
log_has 'upgrade: remembered components main,docs,extras; tasks (none); start-menu folder "R&D Tools\Keep"'
log_has 'choices: components main,docs,extras; tasks (none); start-menu folder "R&D Tools\Keep"'
echo "2.0 takes 1.0's choices: passed"

# The wizard of 2.0 starts from them too; the ready page shows the folders
# and descriptions as they are written, markup characters and all. The user
# then goes back and makes no Start-menu shortcuts, and the old ones go.
own_display
cat >"$setup/wizard.steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004 C:\Program Files\Keep & Co
click 1
wait 1020
shot 7-components
click 1
wait 1025
text 1025 R&D Tools\Keep
expect 1027 unchecked
click 1
wait 1020
click 1
wait 1046 Ready
contains 1001 C:\Program Files\Keep & Co
contains 1001 Manuals <b>& notes</b>
contains 1001 Extras
contains 1001 R&D Tools\Keep
shot 4-ready
click 1045
wait 1020
click 1045
wait 1025
check 1027 1
click 1
wait 1020
click 1
wait 1046 Ready
contains 1001 no shortcuts in the Start Menu
shot 4-ready-no-group
click 1
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/wizard.steps" "$shots" 'C:\setup\v2\setup.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
wineserver -w
expect_installed "2.0 through the wizard, no Start-menu folder" files/app.exe files/docs/manual.txt files/extras/extra.dat
[ ! -e "$(programs)/R&D Tools" ] || fail "the folders of the old shortcuts stayed"

# Remembered as well: "no shortcuts in the Start menu".
out=$(run v2)
expect_line "$out" "exit: 0"
expect_installed "2.0 again" files/app.exe files/docs/manual.txt files/extras/extra.dat
log_has 'upgrade: remembered components main,docs,extras; tasks (none); start-menu folder (none)'

# A switch wins over what is remembered; what it does not name stays.
out=$(run v2 '/GROUP="Other Keep"' /TASKS=desktopicon)
expect_line "$out" "exit: 0"
expect_installed "2.0 with /GROUP and /TASKS" files/app.exe files/docs/manual.txt files/extras/extra.dat \
  "menu/Other Keep/Keep App.lnk" "menu/Other Keep/Manual.lnk" "desktop/Keep App.lnk"
out=$(run v2 /COMPONENTS=plugin)
expect_line "$out" "exit: 0"
expect_installed "2.0 with /COMPONENTS" files/app.exe files/plugin.dll "menu/Other Keep/Keep App.lnk" \
  "desktop/Keep App.lnk"
log_has 'choices: components main,plugin; tasks desktopicon; start-menu folder "Other Keep"'
echo "switches win over remembered choices: passed"

out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\Program Files\Keep & Co\uninstall.exe' /Q |
  tr -d '\r')
expect_line "$out" "exit: 0"
snapshot "$setup/after.txt"
diff "$setup/before.txt" "$setup/after.txt" || fail "the uninstaller left the machine changed"
echo "one uninstallation removes every version: passed"

# An installation whose uninstall data holds no choices (one made before they
# were kept, or of a version without choices): 2.0 starts from its defaults.
cat >"$setup/v0.toml" <<'TOML'
[product]
name = "Tarnix Keep"
version = "0.9"
[[files]]
name = "app.exe"
test = { content = "the program 0.9" }
TOML
build_setup "$setup/v0.toml" "$setup/v0"
out=$(run v0 '/T"C:\Program Files\Keep & Co"')
expect_line "$out" "exit: 0"
out=$(run v2)
expect_line "$out" "exit: 0"
expect_installed "2.0 over a version without choices" files/app.exe files/plugin.dll files/extras/extra.dat \
  "menu/Tarnix Keep/Keep App.lnk" "desktop/Keep App.lnk"
if tr -d '\r' <"$setup/run.log" | grep_all -F 'upgrade: remembered'; then fail "choices remembered from none"; fi
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\Program Files\Keep & Co\uninstall.exe' /Q |
  tr -d '\r')
expect_line "$out" "exit: 0"
snapshot "$setup/after-defaults.txt"
diff "$setup/before.txt" "$setup/after-defaults.txt" || fail "the uninstaller left the machine changed"
echo "2.0 over a version without choices takes the defaults: passed"
