#!/usr/bin/env bash
# The wizard for a user without a mouse: each table below is a walk through
# the pages by keys alone, every key followed by the control that must have
# the focus then ("-" where the page changes or a box opens). Lines that
# start with a small letter are driver steps as they are. Screenshots stay
# in build/host/screenshots/keyboard/.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix wizard-keyboard
own_display
setup=$(drive_c setup)
shots="$TARNIX_HOST_DIR/screenshots/keyboard"
mkdir -p "$setup"
rm -rf "$shots"
# keys NAME: the table on standard input as the driver's steps in NAME.steps.
keys() {
  local key focus
  while read -r key focus; do
    case "$key" in
      '' | '#'*) ;;
      [a-z]*) echo "$key $focus" ;;
      *) echo "key $key"; [ "$focus" = - ] || echo "focus $focus" ;;
    esac
  done >"$setup/$1.steps"
}

# The texts to read (information, licence, summary) take the focus like any
# control, and hand Tab, Shift+Tab, Enter and Escape on to the wizard; Enter
# and Alt+N do nothing while Next is disabled, nor Escape on the finish page,
# whose Cancel is disabled.
sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@LARGE@|1000|" \
  "$TARNIX_SOURCE_DIR/tests/e2e/wizard_install.toml.in" >"$setup/texts.toml"
pack_setup "$setup/texts.toml" "$setup/texts.exe"
keys texts <<'KEYS'
wait 1000 Welcome
RETURN       -
wait 1046 Information
SHIFT+TAB    1045
SHIFT+TAB    1002
shot information-text
TAB          1045
SHIFT+TAB    1002
SHIFT+TAB    2
TAB          1002
ESCAPE       -
box 7 exit
focus 1002
RETURN       -
wait 1003 not accept
TAB          1001
TAB          1003
SHIFT+TAB    1001
ESCAPE       -
box 7 exit
focus 1001
RETURN       1001
ALT+N        1001
ALT+A        1002
RETURN       -
wait 1004
RETURN       -
box 6 does not exist
wait 1046 Ready
TAB          2
TAB          1001
TAB          1045
SHIFT+TAB    1001
RETURN       -
wait 1015
ESCAPE       1
expect 1015 visible
shot finish-after-escape
RETURN       -
wait 100
ESCAPE       -
KEYS
out=$(wizard "$setup/texts.steps" "$shots" 'C:\setup\texts.exe' /N)
expect_steps "$out"
expect_line "$out" "exit: 0"
echo "texts to read by keyboard: passed"

# The windowed wizard is the backdrop window's child: after a message box or
# the folder browser, whose window the backdrop owns, the focus is where it
# was, not on the backdrop.
sed -e 's|@PAGES@|["welcome", "folder", "ready", "progress", "finish"]|; s|@CHANGEABLE@|true|' \
  -e 's|@WINDOW@|windowed|; s|@PREVIEW@||' "$TARNIX_SOURCE_DIR/tests/e2e/wizard_modes.toml.in" >"$setup/windowed.toml"
pack_setup "$setup/windowed.toml" "$setup/windowed.exe"
keys windowed <<'KEYS'
wait 1000 Welcome
RETURN       -
wait 1004
focus 1
ESCAPE       -
box 7 exit
focus 1
TAB          2
TAB          1004
RETURN       -
box 7 does not exist
focus 1004
shot windowed-folder
TAB          1005
SPACE        -
sleep 1000
shot windowed-browse
ESCAPE       1005
SHIFT+TAB    1004
RETURN       -
box 6 does not exist
wait 1046 Ready
focus 1
RETURN       -
wait 1000 Completing
key RETURN
wait 100
key ESCAPE
KEYS
out=$(wizard "$setup/windowed.steps" "$shots" 'C:\setup\windowed.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
echo "the windowed wizard after a message box: passed"
