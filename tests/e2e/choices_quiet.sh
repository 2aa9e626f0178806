#!/usr/bin/env bash
# Components, setup types, tasks and the Start-menu folder chosen on the
# command line (/COMPONENTS, /TYPE, /TASKS, /GROUP, /NOGROUP) in quiet runs:
# exactly the chosen files and shortcuts, -5 before anything is installed
# for a name the setup does not know, the log naming the choices, and the
# uninstaller removing what was chosen and nothing else.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
# Wine's menu builder mirrors shortcuts into files and keys of its own.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix choices-quiet
setup=$(drive_c setup)
c=$(drive_c Choices)
build_setup "$TARNIX_SOURCE_DIR/tests/e2e/choices.toml" "$setup"

run() {  # run [SWITCHES]: the setup through the driver, boxes answered yes
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 6,6,6,6 -- 'C:\setup\setup.exe' "$@" | tr -d '\r'
}
uninstall() { wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\Choices\uninstall.exe' /Q | tr -d '\r'; }
# expect_installed SWITCHES -- LINES...: a fresh installation with the
# switches leaves exactly these files and shortcuts; the uninstaller then
# leaves the machine as it was.
# The allowed differences: the test's own folder, what Wine rewrites when it
# starts its display driver, its console settings (written by the first
# console program of the prefix, the driver or reg), and the uninstaller's own
# copy in the temporary folder with its deletion at the next restart.
snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" "$WINEPREFIX" \
    '^file setup/' '^dir setup$' 'control\\\\class\\\\\{4d36e96[8e]-' '^file users/[^/]*/temp/tun' \
    'PendingFileRenameOperations' ' hkcu\\console' >"$1"
}
snapshot "$setup/before.txt"
expect_installed() {
  local switches=() want
  while [ "$1" != -- ]; do switches+=("$1"); shift; done
  shift
  want=$(printf '%s\n' "$@" | sort)
  out=$(run /Q /L 'C:\setup\run.log' "${switches[@]}")
  expect_line "$out" "exit: 0"
  got=$(installed_listing "$c")
  [ "$got" = "$want" ] || fail "${switches[*]}: installed
$got
instead of
$want"
  out=$(uninstall)
  expect_line "$out" "exit: 0"
  snapshot "$setup/after.txt"
  diff "$setup/before.txt" "$setup/after.txt" || fail "${switches[*]}: the uninstaller left the machine changed"
}
log_has() { tr -d '\r' <"$setup/run.log" | grep_all -E -- "$1" || fail "the log lacks /$1/: $(cat "$setup/run.log")"; }

# The defaults: the fixed program and the plug-in, the desktop shortcut and
# the list view, in the Start-menu folder of the manifest.
expect_installed -- files/app.exe files/plugin.dll files/list.cfg files/icons.cfg \
  "menu/Tarnix Choices/Choices App.lnk" "menu/Tarnix Choices/List View.lnk" "desktop/Choices App.lnk"
log_has 'choices: components main,plugin; type typical; tasks desktopicon,view,view\\list; start-menu folder "Tarnix Choices"'
log_has 'item: C:\\Choices\\help\\help\.txt: passed over \(component not chosen\)'
log_has 'uninstall data: .*: 4 files recorded'

# A registry value goes with its component, an association with its task.
run /Q '/COMPONENTS=plugin' '/TASKS=assoc' >/dev/null
wineserver -w
[ "$(reg_value 'HKCU\Software\Tarnix Choices' Plugin)" = on ] || fail "the plug-in's registry value is missing"
[ -n "$(reg_value 'HKCR\.tcx' '(Default)')$(wine reg query 'HKCR\.tcx' 2>/dev/null | tr -d '\r')" ] || fail "the chosen association is missing"
uninstall >/dev/null
run /Q /TYPE=compact >/dev/null
wineserver -w
[ -z "$(reg_value 'HKCU\Software\Tarnix Choices' Plugin)" ] || fail "the registry value of an unchosen component was written"
wine reg query 'HKCR\.tcx' >/dev/null 2>&1 && fail "the association of an unchosen task was made"
uninstall >/dev/null

# A type, then the type changed by /COMPONENTS; a child brings its parent.
expect_installed /TYPE=compact -- files/app.exe files/list.cfg files/icons.cfg \
  "menu/Tarnix Choices/Choices App.lnk" "menu/Tarnix Choices/List View.lnk" "desktop/Choices App.lnk"
expect_installed /TYPE=FULL '/COMPONENTS=!plugin' -- files/app.exe files/help/help.txt files/help/samples/sample.txt \
  files/list.cfg files/icons.cfg \
  "menu/Tarnix Choices/Choices App.lnk" "menu/Tarnix Choices/List View.lnk" "desktop/Choices App.lnk"
expect_installed '/COMPONENTS="help\samples"' -- files/app.exe files/help/help.txt files/help/samples/sample.txt \
  files/list.cfg files/icons.cfg \
  "menu/Tarnix Choices/Choices App.lnk" "menu/Tarnix Choices/List View.lnk" "desktop/Choices App.lnk"
log_has 'choices: components main,help,help\\samples; type \(custom\)'

# Tasks: the listed ones only, an option clearing its sibling; the
# Start-menu folder given, or none.
expect_installed '/TASKS="view\icons"' '/GROUP="My Tools\Choices"' -- files/app.exe files/plugin.dll files/list.cfg \
  files/icons.cfg "menu/My Tools/Choices/Choices App.lnk" "menu/My Tools/Choices/Icon View.lnk"
expect_installed '/TASKS="desktopicon,view,!view\list"' /NOGROUP -- files/app.exe files/plugin.dll files/list.cfg \
  files/icons.cfg "desktop/Choices App.lnk"
log_has 'shortcut: #Group#: none \(no Start-menu folder chosen\)'

# A name the setup does not know ends the run with -5 before anything is
# installed, and the log says which.
for bad in '/COMPONENTS=main,nohelp' /TYPE=tiny '/TASKS="desktopicon,!nothing"' '/GROUP="C:\Elsewhere"' \
  /GROUP=aux '/GROUP="Tools\nul.txt"' '/GROUP="..\Startup"'; do
  out=$(run /Q /L 'C:\setup\run.log' "$bad")
  expect_line "$out" "exit: -5"
  [ ! -e "$c" ] || fail "$bad: something was installed"
  log_has 'command line: .*: ended with -5'
done
log_has "command line: not a Start-menu folder name '\.\.\\\\Startup'"
# A person at the screen is told what is wrong: a name the setup does not
# know, or a Start-menu folder name that is not valid.
out=$(run '/COMPONENTS=main,nohelp')
expect_line "$out" "box: Tarnix Choices Setup|The command line names a choice this setup does not offer: 'nohelp'.  Setup will now end without installing anything."
expect_line "$out" "exit: -5"
out=$(run '/GROUP="..\Startup"')
grep -q "^box: Tarnix Choices Setup|The name of the Start Menu folder is not valid\." <<<"$out" ||
  fail "an invalid folder name was called a choice the setup does not offer: $out"
expect_line "$out" "exit: -5"
[ ! -e "$c" ] || fail "an interactive run with a bad switch installed something"
echo "choices in quiet mode: passed"
