#!/usr/bin/env bash
# The language question before the first page: it lists the languages by
# their own names with the automatic choice preselected; OK takes the one
# chosen (the log says so), Cancel ends the setup with nothing installed.
# Quiet runs, /LANG= and a Package without the flag never ask.
# The dialog's screenshot stays in build/host/screenshots/language-dialog/.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
new_prefix language-dialog
own_display
# Wine takes the user's language from the locale: C is English (United States).
export LANG=C.UTF-8 LC_ALL=C.UTF-8
shots="$TARNIX_HOST_DIR/screenshots/language-dialog"
setup=$(drive_c setup)
mkdir -p "$setup"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|g" "$TARNIX_SOURCE_DIR/tests/e2e/language_dialog.toml.in" >"$setup/dialog.toml"
build_setup "$setup/dialog.toml" "$setup"
"$TARNIX_HOST_DIR/tarnix-pack" inspect "$setup/setup.exe" | grep -qF 'ask for the language' ||
  fail "inspect does not show the language question"

# Left out: the setup's own folder (its log), and the display and monitor
# driver keys, which Wine rewrites at every start of a program.
snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" --hashes "$WINEPREFIX" '^file setup/' '^dir setup$' \
    'control\\\\class\\\\\{4d36e96[8e]-' >"$1"
}
log_languages() { tr -d '\r' <"$setup/setup.log" | sed -n 's/^[0-9-]* [0-9:.]* language: //p'; }
# A Cancel on the welcome page, as a user who changed their mind.
leave='click 2
box 6
box 1
wait 100
click 2'

# OK with Deutsch chosen: the wizard speaks German from the first page.
cat >"$setup/choose.steps" <<STEPS
wait 1001
text 1001 English
contains 1000 Select the language to use during the installation:
fits 1000 1 2
shot dialog
select 1001 1
click 1
wait 1000 Willkommen
shot welcome
$leave
STEPS
out=$(wizard "$setup/choose.steps" "$shots" 'C:\setup\setup.exe' '/L"C:\setup\setup.log"')
expect_steps "$out"
expect_line "$out" "exit: 0"
[ "$(log_languages)" = '0 "English" (0x409): the user'"'"'s language; the user'"'"'s language is 0x409
1 "Deutsch" (0x407): chosen in the dialog' ] || fail "the log's language lines: $(log_languages)"
echo "OK takes the chosen language: passed"

# Cancel in the dialog: exit 0, and the machine as it was.
snapshot "$setup/before.txt"
printf '%s\n' 'wait 1001' 'click 2' >"$setup/cancel.steps"
out=$(wizard "$setup/cancel.steps" - 'C:\setup\setup.exe' '/L"C:\setup\setup.log"')
expect_steps "$out"
expect_line "$out" "exit: 0"
snapshot "$setup/after.txt"
diff "$setup/before.txt" "$setup/after.txt" || fail "a cancelled language question changed the machine"
grep -qF 'the language dialog was cancelled' "$setup/setup.log" || fail "the log does not say the question was cancelled"
echo "Cancel installs nothing: passed"

# /LANG= answers the question: the wizard opens at once, in that language.
printf '%s\n' 'wait 1000 Willkommen' "$leave" >"$setup/switch.steps"
out=$(wizard "$setup/switch.steps" - 'C:\setup\setup.exe' /LANG=1 '/L"C:\setup\setup.log"')
expect_steps "$out"
grep -qF 'chosen in the dialog' "$setup/setup.log" && fail "/LANG= still asked"
echo "/LANG= asks nothing: passed"

# A quiet run asks nothing and installs in the automatic language.
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q '/L"C:\setup\setup.log"' |
  tr -d '\r')
expect_line "$out" "exit: 0"
[ -f "$(drive_c Dialog/app.exe)" ] || fail "the quiet run did not install"
[ "$(log_languages)" = '0 "English" (0x409): the user'"'"'s language; the user'"'"'s language is 0x409' ] ||
  fail "the quiet run's language lines: $(log_languages)"
echo "/Q asks nothing: passed"

# A German user is asked in German, with Deutsch preselected. Last: Wine
# rewrites the user's international settings for the other locale.
printf '%s\n' 'wait 1001' 'text 1001 Deutsch' 'contains 1000 Sie die Sprache, die' 'contains 1 OK' \
  'contains 2 Abbrechen' 'fits 1000 1 2' 'shot dialog-de' 'click 2' >"$setup/german.steps"
out=$(LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 wizard "$setup/german.steps" "$shots" 'C:\setup\setup.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
echo "the question in the preselected language: passed"
