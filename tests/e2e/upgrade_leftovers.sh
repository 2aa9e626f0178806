#!/usr/bin/env bash
# What an upgrade drops while it is in use: deleted at the next restart,
# which the finish page knows of (it offers no launch; the launch waits for
# the restart) and the exit code asks for, in the wizard and quietly; a
# running program's file waits out of its name, so that the product installed
# again before the restart keeps its file; where
# even that cannot be scheduled (no WININIT.INI can be written), the new
# uninstall data names the file, or the shortcut, so that the uninstallation
# removes it. An installed version whose uninstall data cannot be read keeps
# its files, and the log says so. A font in use stays registered across its
# replacement at the restart. One uninstallation then leaves the machine as
# it was.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/lifecycle_prelude.bash" upgrade-leftovers
build_version v1 1.0 "
[[files]]
test = { content = 'first of 1.0' }
name = 'old\\first.dat'

[[files]]
test = { content = 'second of 1.0' }
name = 'old\\second.dat'

[[files]]
test = { content = 'third of 1.0' }
name = 'old\\third.dat'
"
build_version v2 2.0 "
[[files]]
test = { content = 'second of 1.0' }
name = 'old\\second.dat'

[[files]]
source = '$TARNIX_WIN32_DIR/record-start.exe'
name = 'tool.exe'
launch = { when = 'on-request' }

[[files]]
test = { content = 'notes of 2.0' }
name = 'notes.txt'
shortcut = { name = 'Tarnix Notes', folders = ['Tarnix Life'] }

[[files]]
test = { content = 'third of 1.0' }
name = 'old\\third.dat'
"
build_version v3 3.0
setup=$(drive_c setup)
snapshot "$src/before.txt"
out=$(quiet_setup v1)
expect_line "$out" "exit: 0"

# locked FILES COMMAND...: COMMAND's output while each of FILES (separated
# by ";") is held open as a running program holds its image.
locked() {
  local lockers=() files file n=0
  rm -f "$setup"/ready* "$setup/stop"
  IFS=';' read -ra files <<<"$1"
  for file in "${files[@]}"; do
    n=$((n + 1))
    wine "$TARNIX_WIN32_DIR/file-locker.exe" "$file" "C:\\setup\\ready$n" 'C:\setup\stop' &
    lockers+=($!)
    for _ in $(seq 1 100); do [ -f "$setup/ready$n" ] && break; sleep 0.2; done
    [ -f "$setup/ready$n" ] || fail "the locker of $file did not start"
  done
  "${@:2}"
  touch "$setup/stop"
  wait "${lockers[@]}" || true
  wineserver -w
}
# run_locked NAME FILES LOG: NAME's setup, quietly, while FILES are locked.
# Not through quiet_setup: its wait for the prefix would outlast the locker.
run_locked() {
  locked "$2" wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "C:\\setup\\$1\\setup.exe" /Q /L "C:\\setup\\$3" |
    tr -d '\r'
}
log_has() {  # log_has LOG LINE: LINE after a line's time
  tr -d '\r' <"$setup/$1" | sed 's/^[0-9-]* [0-9:.]* //' | grep -qxF -- "$2" || fail "no line '$2' in: $(cat "$setup/$1")"
}

# Through the wizard: the finish page knows of the restart, as it does for a
# file of the installation in use: it offers no launch, and the restart
# question follows it.
own_display
cat >"$src/v2.steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004 C:\Program Files\Tarnix Life
click 1
wait 1046 Ready
click 1
wait 1000 Completing
expect 1015 hidden
shot finish-restart
click 1
wait 100
click 2
wait 1000 restart
shot restart-question
click 2
STEPS
out=$(locked 'C:\Program Files\Tarnix Life\old\first.dat' \
  wizard "$src/v2.steps" "$TARNIX_HOST_DIR/screenshots/upgrade-leftovers" 'C:\setup\v2\setup.exe')
expect_steps "$out"
expect_line "$out" "exit: -2"
[ -f "$life/old/first.dat" ] || fail "the dropped file in use went at once"
[ ! -e "$life/tool.log" ] || fail "the program offered on the finish page started before the restart"
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ ! -e "$life/old/first.dat" ] || fail "the dropped file in use stayed after the restart"
[ -f "$life/tool.log" ] || fail "the program held back for the restart did not start after it"
rm "$life/tool.log"
echo "a dropped file in use, wizard: restart needed: passed"

# Quietly: back to 1.0 (first.dat comes back, tool.exe goes), then 2.0 with
# first.dat in use.
out=$(quiet_setup v1)
expect_line "$out" "exit: 0"
[ -f "$life/old/first.dat" ] && [ ! -e "$life/tool.exe" ] || fail "1.0 over 2.0 is not 1.0"
out=$(run_locked v2 'C:\Program Files\Tarnix Life\old\first.dat' v2.log)
expect_line "$out" "exit: -2"
log_has v2.log 'restart: pending: files are replaced at the next restart; not started (quiet)'
[ -f "$life/old/first.dat" ] || fail "the dropped file in use went at once"
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ ! -e "$life/old/first.dat" ] || fail "the dropped file in use stayed after the restart"
echo "a dropped file in use, quiet: restart needed: passed"

# Windows 98 with a folder where WININIT.INI would be: the deletion cannot
# be scheduled, the file, and the shortcut 3.0 no longer has, stay the
# product's.
programs=$(find "$WINEPREFIX/drive_c/users" -ipath '*/Start Menu/Programs' -type d | head -n 1)
[ -f "$programs/Tarnix Life/Tarnix Notes.lnk" ] || fail "2.0 made no Tarnix Notes shortcut"
notes=$(winepath -w "$programs/Tarnix Life/Tarnix Notes.lnk" 2>/dev/null | tr -d '\r')
set_windows_version win98
mkdir "$(drive_c windows)/WININIT.INI"
out=$(run_locked v3 "C:\\Program Files\\Tarnix Life\\old\\second.dat;C:\\Program Files\\Tarnix Life\\old\\third.dat;$notes" v3.log)
rmdir "$(drive_c windows)/WININIT.INI"
# Back to the NT family; its font entry is the one the uninstaller removes.
wine reg delete 'HKCU\Software\Wine' /v Version /f >/dev/null
wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Fonts' /v "$font_entry" /f >/dev/null
wineserver -w
expect_line "$out" "exit: 0"
for name in second third; do
  [ -f "$life/old/$name.dat" ] || fail "the locked $name.dat is gone"
  log_has v3.log "upgrade: C:\\Program Files\\Tarnix Life\\old\\$name.dat: cannot be removed, kept in the uninstall data"
done
[ -f "$programs/Tarnix Life/Tarnix Notes.lnk" ] || fail "the locked shortcut is gone"
log_has v3.log "upgrade: $notes: cannot be removed, kept in the uninstall data"
uninstall_listing "$life/uninstall.exe" "$(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe")" |
  grep -qF "|Tarnix Notes.lnk" || fail "the new uninstall data does not name the shortcut that stayed"
echo "a dropped file that cannot go: kept: passed"

# Uninstall data cut short: the upgrade removes nothing and says why. What
# the data named is lost with it (the shared library is counted again); the
# whole data and the count come back afterwards.
cp "$life/uninstall.exe" "$src/uninstall.exe"
exe_size=$(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe")
truncate -s $((exe_size + 6)) "$life/uninstall.exe"
out=$(quiet_setup v3 /L 'C:\setup\cut.log')
expect_line "$out" "exit: 0"
cp "$src/uninstall.exe" "$life/uninstall.exe"
wine reg add "$shared" /v 'C:\windows\system32\tarnix_life_shared.dll' /t REG_DWORD /d 1 /f >/dev/null
log_has cut.log 'upgrade: C:\Program Files\Tarnix Life\uninstall.exe: the installed version'"'"'s uninstall data cannot be read, none of its files are removed'
echo "unreadable uninstall data: logged: passed"

# The font in use is replaced at the restart: its entry stays, so that the
# new font is registered after the restart.
font_named() {
  wine reg query "$fonts" /v "$font_entry" 2>/dev/null | tr -d '\r' | grep -q 'REG_SZ *TarnixSerif.ttf$'
}
out=$(run_locked v3 'C:\windows\Fonts\TarnixSerif.ttf' font.log)
expect_line "$out" "exit: -2"
font_named || fail "the font replaced at the restart has no entry"
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
font_named || fail "the font replaced at the restart has no entry after it"
echo "a font in use: registered after the restart: passed"

out=$(uninstall_quietly)
expect_line "$out" "exit: 0"
snapshot "$src/after.txt"
# A quiet removal keeps a shared library that no one counts any more.
same_machine "$src/before.txt" <(grep -v '^file windows/system32/tarnix_life_shared.dll ' "$src/after.txt") \
  "1.0 -> 2.0 -> 3.0 -> 3.0 -> uninstall"
echo "one uninstallation removes what was kept: passed"

# A running program's file that 2.0 dropped (one that can be renamed though
# not deleted) waits for the restart out of its name: 1.0 installed again
# before the restart keeps its file, and the restart takes only the old one.
out=$(quiet_setup v1)
expect_line "$out" "exit: 0"
cp "$TARNIX_WIN32_DIR/file-locker.exe" "$life/old/first.dat"  # the product's program
echo keep >"$setup/keep.txt"
rm -f "$setup"/ready* "$setup"/stop*
# Another program keeps the session (under Wine a new one is a restart).
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\setup\keep.txt' 'C:\setup\ready1' 'C:\setup\stop1' &
keeper=$!
wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\Program Files\Tarnix Life\old\first.dat' \
  'C:\setup\keep.txt' 'C:\setup\ready2' 'C:\setup\stop2' >/dev/null &
program=$!
for _ in $(seq 1 100); do [ -f "$setup/ready1" ] && [ -f "$setup/ready2" ] && break; sleep 0.2; done
[ -f "$setup/ready2" ] || fail "the program did not start"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\v2\setup.exe' /Q | tr -d '\r')
expect_line "$out" "exit: -2"
[ ! -e "$life/old/first.dat" ] || fail "the running program's file stayed under its name"
touch "$setup/stop2"
wait "$program" || true
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\v1\setup.exe' /Q | tr -d '\r')
expect_line "$out" "exit: 0"
touch "$setup/stop1"
wait "$keeper" || true
wineserver -w
wine wineboot -r >/dev/null 2>&1 || true
wineserver -w
[ "$(cat "$life/old/first.dat")" = 'first of 1.0' ] || fail "the restart took the file 1.0 installed again"
out=$(uninstall_quietly)
expect_line "$out" "exit: 0"
[ ! -e "$life" ] || fail "the uninstallation left: $(find "$life")"
echo "a running program's dropped file, installed again before the restart: passed"
