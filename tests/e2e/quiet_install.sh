#!/usr/bin/env bash
# The unattended installation (/Q), the install folder switch (/T) and the
# log (/L): no window and no message box, the quiet answers, the exit codes.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix quiet-install
setup=$(drive_c setup)
mkdir -p "$setup"

make_package() {  # make_package NAME VOLUMES BAD
  sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@VOLUMES@|$2|; s|@BAD@|$3|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/quiet_install.toml.in" >"$setup/$1.toml"
  pack_setup "$setup/$1.toml" "$setup/$1.exe"
}

# run SETUP [SWITCHES]: runs a setup file through the driver (boxes answered
# with yes); Wine's own trace of window creation goes to trace.txt.
run() {
  local program=$1
  shift
  WINEDEBUG=trace+win wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 6,6,6,6 -- "$program" "$@" \
    2>"$setup/trace.txt" | tr -d '\r'
}

# No box, and no window the user could see: neither the setup's own classes
# nor any window made visible. (Wine's desktop process makes hidden windows
# of its own, and OLE a hidden one for its messages.)
no_window() {
  grep -q '^box:' <<<"$1" && fail "a message box was shown: $1"
  local made
  made=$(grep 'WIN_CreateWindowEx' "$setup/trace.txt" | grep -E 'TarnixClass|#32770|style=[0-9a-f]*[13579bdf][0-9a-f]{7} ' || true)
  [ -z "$made" ] || fail "windows were created: $made"
  grep -q 'WIN_CreateWindowEx' "$setup/trace.txt" || fail "the trace of window creation is missing"
}

log_has() {  # log_has UNIX_LOG PATTERN: an extended regular expression
  tr -d '\r' <"$1" | grep_all -E -- "$2" || fail "the log lacks /$2/: $(cat "$1")"
}

stamp='^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} '
make_package plain "" ""
q=$(drive_c Quiet)

# A fresh machine: everything is installed, the log tells all of it.
out=$(run 'C:\setup\plain.exe' /Q /L 'C:\setup\plain.log')
echo "$out"
expect_line "$out" "exit: 0"
no_window "$out"
for f in readme.txt bin/tool.dat lib.dll data/checked.txt uninst.exe; do
  [ -f "$q/$f" ] || fail "$f was not installed"
done
[ -n "$(reg_value 'HKCU\Software\Tarnix Quiet' Folder)" ] || fail "the folder value is missing"
[ -n "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Quiet' UninstallString)" ] ||
  fail "the uninstall entry is missing"
log=$setup/plain.log
cat "$log"
[ -z "$(grep -Ev "$stamp" "$log")" ] || fail "a log line without its time: $(grep -Ev "$stamp" "$log")"
log_has "$log" "start: .*plain\.exe, version [0-9.]+, command line \"/Q /L .*\", Windows [0-9.]+ .*platform bit 0x[0-9A-F]+, quiet"
log_has "$log" 'package: .*plain\.exe: products "Tarnix Quiet"; languages 1, language 0; items 7'
log_has "$log" 'question: "Create the folder\?" answer yes \(quiet default\)'
log_has "$log" 'folder: C:\\Quiet\\: valid'
log_has "$log" 'item: C:\\Quiet\\bin\\tool\.dat: new$'
log_has "$log" 'item: C:\\Quiet\\data\\checked\.txt: new$'
log_has "$log" 'registry: HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tarnix Quiet\\DisplayName = "Tarnix Quiet": written'
log_has "$log" 'registry: HKEY_CURRENT_USER\\Software\\Tarnix Quiet\\Folder = "C:\\Quiet": written'
log_has "$log" 'ini: C:\\quiet\.ini \[Setup\] Dir = "C:\\Quiet": written'
log_has "$log" 'shortcut: .*Tool\.lnk -> C:\\Quiet\\bin\\tool\.dat: created'
log_has "$log" 'restart: not needed'
log_has "$log" 'result: 0, installed$'
log_has "$log" 'exit: 0, installed$'
[ "$(grep -c " item: " "$log")" = 7 ] || fail "not every item was logged once"
# A folder item is made up to its last backslash.
[ -d "$q/empty" ] || fail "the folder item empty\\ was not made"
[ ! -e "$q/empty/not-a-folder" ] || fail "a folder item without a final backslash made its last part"
log_has "$log" 'item: C:\\Quiet\\empty\\: folder made'

# /T: another folder, with a space in its name.
out=$(run 'C:\setup\plain.exe' /Q /T 'C:\Some Where')
expect_line "$out" "exit: 0"
no_window "$out"
[ -f "$(drive_c 'Some Where')/data/checked.txt" ] || fail "/T did not install into C:\\Some Where"
# A ':' past the drive, or another character the system refuses in a name:
# the invalid-folder result, and nothing made.
for bad in 'C:\Odd:Name' 'C:\Odd|Name' 'C:\Odd*'; do
  out=$(run 'C:\setup\plain.exe' /Q /T "$bad" /L 'C:\setup\bad-folder.log')
  expect_line "$out" "exit: 5"
  log_has "$setup/bad-folder.log" 'folder: .*: invalid$'
  [ -z "$(ls "$(drive_c)" | grep -i '^odd')" ] || fail "/T $bad made $(ls "$(drive_c)" | grep -i '^odd')"
done

# The folder written by the last run is the next run's default folder, and
# its uninstall entry's folder that of an upgrade: both go, for the default.
wine reg delete 'HKCU\Software\Tarnix Quiet' /f >/dev/null
wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Quiet' /f >/dev/null
rm -f "$(drive_c quiet.ini)"

# A newer existing library stays, and the log says that the question was
# answered no.
rm -rf "$q" && mkdir -p "$q"
cp "$TARNIX_WIN32_DIR/versioned-2-0-0x407.dll" "$q/lib.dll"
out=$(run 'C:\setup\plain.exe' /Q /L 'C:\setup\newer.log')
expect_line "$out" "exit: 0"
no_window "$out"
cmp -s "$q/lib.dll" "$TARNIX_WIN32_DIR/versioned-2-0-0x407.dll" || fail "the newer library was replaced"
log_has "$setup/newer.log" 'question: "A newer C:\\Quiet\\lib\.dll exists\. Replace it\?" answer no \(quiet default\)'
log_has "$setup/newer.log" 'item: C:\\Quiet\\lib\.dll: not needed, existing file kept$'

# A file in use: replaced at the next restart, exit code -2, no restart.
lock_ready=$setup/locked.ready
rm -f "$setup/stop"
printf 'an older readme' >"$q/readme.txt"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Quiet\readme.txt' 'C:\setup\locked.ready' 'C:\setup\stop' &
locker=$!
for _ in $(seq 1 200); do [ -f "$lock_ready" ] && break; sleep 0.1; done
[ -f "$lock_ready" ] || fail "could not lock readme.txt"
out=$(run 'C:\setup\plain.exe' /Q /L 'C:\setup\locked.log')
touch "$setup/stop"
wait "$locker" || true
expect_line "$out" "exit: -2"
no_window "$out"
log_has "$setup/locked.log" 'item: C:\\Quiet\\readme\.txt: replaced at the next restart, pending replacement'
log_has "$setup/locked.log" 'restart: replace C:\\Quiet\\readme\.txt with .* at the next restart .*: scheduled'
log_has "$setup/locked.log" 'restart: pending: files are replaced at the next restart; not started \(quiet\)'
log_has "$setup/locked.log" 'exit: -2, installed, restart needed$'

# Bad data: no, unless /R.
make_package bad "" ', bad-checksum = true'
rm -rf "$q"
out=$(run 'C:\setup\bad.exe' /Q /L 'C:\setup\bad.log')
expect_line "$out" "exit: 21"
no_window "$out"
[ ! -e "$q/data/checked.txt" ] || fail "data that failed its check was installed"
log_has "$setup/bad.log" 'question: "Bad data in C:\\Quiet\\data\\checked\.txt\. Go on\?" answer no \(quiet default\)'
log_has "$setup/bad.log" 'item: C:\\Quiet\\data\\checked\.txt: failed, result 21, data failed its check'
log_has "$setup/bad.log" 'exit: 21, data failed its check$'
out=$(run 'C:\setup\bad.exe' /Q /R)
expect_line "$out" "exit: 0"
[ -f "$q/data/checked.txt" ] || fail "/R did not accept the data"

# A missing volume fails at once, also in a relaunched copy: no disk prompt.
make_package volumes 'volumes = [300, 8000]' ''
rm -f "$setup/volumes.D02"
rm -rf "$q"
out=$(run 'C:\setup\volumes.exe' /Q /DEL /L 'C:\setup\volumes.log')
expect_line "$out" "exit: 18"
no_window "$out"
log_has "$setup/volumes.log" 'volume: C:\\setup\\volumes\.D02: missing'

# A log that cannot be created: -3 before anything is installed.
rm -rf "$q"
out=$(run 'C:\setup\plain.exe' /Q /L 'C:\no such folder\plain.log')
expect_line "$out" "exit: -3"
[ ! -e "$q" ] || fail "something was installed although the log could not be opened"

# /L with the wizard: the same events, the questions shown and answered.
rm -rf "$q"
cat >"$setup/shown.steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 Create the folder?
wait 1046 Ready
click 1
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/shown.steps" - 'C:\setup\plain.exe' /L 'C:\setup\shown.log')
expect_steps "$out"
expect_line "$out" "exit: 0"
log_has "$setup/shown.log" 'message: "Create the folder\?" answer yes$'
events() { tr -d '\r' <"$1" | sed -E "s/$stamp//" | grep -E '^(item|registry|ini|shortcut|restart|result|exit): '; }
rm -rf "$q"
run 'C:\setup\plain.exe' /Q /L 'C:\setup\quiet-again.log' >/dev/null
diff <(events "$setup/shown.log") <(events "$setup/quiet-again.log") ||
  fail "the log with the questions shown differs from the quiet one"
# A folder value of 259 characters (a program's path) is read whole: its
# folder becomes the default folder.
name=$(printf 'x%.0s' $(seq 230))
mkdir -p "$(drive_c "R/$name")"
value="C:\\R\\$name\\$(printf 'p%.0s' $(seq 19)).exe"
[ "${#value}" = 259 ] || fail "the value has ${#value} characters"
wine reg add 'HKCU\Software\Tarnix Quiet' /v Folder /d "$value" /f >/dev/null
rm -f "$(drive_c quiet.ini)"
out=$(run 'C:\setup\plain.exe' /Q /L 'C:\setup\long-value.log')
expect_line "$out" "exit: 0"
log_has "$setup/long-value.log" "default folder C:\\\\R\\\\$name\$"
[ -f "$(drive_c "R/$name")/readme.txt" ] || fail "the folder of a 259-character value was not used"
# A quiet run while another setup's wizard is open installs nothing and says
# so with -4 (an interactive start brings the other one to the front and
# ends with 0).
rm -rf "$q"
wine 'C:\setup\plain.exe' >/dev/null 2>&1 &
printf '%s\n' 'wait 1000 Welcome' 'signal open' 'click 2' 'box 6' 'box 1' 'wait 100' 'click 2' >"$setup/other.steps"
mkdir -p "$setup/hand"
attach_wizard "$setup/other.steps" "$setup/hand" >"$setup/other.out" &
other=$!
for _ in $(seq 1 300); do [ -e "$setup/hand/open.want" ] && break; sleep 0.1; done
[ -e "$setup/hand/open.want" ] || fail "the other setup's wizard did not open"
out=$(run 'C:\setup\plain.exe' /Q)
expect_line "$out" "exit: -4"
[ ! -e "$q" ] || fail "a quiet run beside another setup installed something"
touch "$setup/hand/open.done"
wait "$other"
expect_steps "$(tr -d '\r' <"$setup/other.out")"
echo "quiet_install: passed"
