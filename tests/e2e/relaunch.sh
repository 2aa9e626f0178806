#!/usr/bin/env bash
# setup.exe on a CD hands its run over to a truncated copy in the temporary
# folder; a run that holds launches back for the restart registers its copy
# in RunOnce, and `wineboot -r` runs it. Under Wine every new wineserver
# session is a restart (pending deletions run), so the session is kept
# persistent from the moment the CD is in place.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix relaunch
driver="$TARNIX_WIN32_DIR/test-driver.exe"
session_manager='HKLM\System\CurrentControlSet\Control\Session Manager'
run_once='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'

# The CD: setup.exe and its volume in a folder mapped as a CD-ROM drive D:.
cd_dir="$WINEPREFIX/cd"
mkdir -p "$cd_dir"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|" "$TARNIX_SOURCE_DIR/tests/e2e/relaunch.toml.in" >"$WINEPREFIX/relaunch.toml"
pack_setup "$WINEPREFIX/relaunch.toml" "$cd_dir/setup.exe"
[ -f "$cd_dir/setup.D01" ] && [ -f "$cd_dir/setup.D02" ] || fail "the volumes were not written"
ln -s "$cd_dir" "$WINEPREFIX/dosdevices/d:"
wine reg add 'HKLM\Software\Wine\Drives' /v d: /d cdrom /f >/dev/null
wineserver -k 2>/dev/null || true  # the server may have ended by itself already
wineserver -w
wineserver -p

temp_win=$(wine cmd /c echo %TEMP% | tr -d '\r')
[[ "$temp_win" == C:\\* ]] || fail "unexpected temporary folder $temp_win"
temp=$(drive_c "$(tr '\\' / <<<"${temp_win#C:\\}")")
mkdir -p "$temp"
truncated="$WINEPREFIX/truncated.exe"
python3 "$TARNIX_SOURCE_DIR/tests/tools/truncate_setup.py" "$cd_dir/setup.exe" "$truncated"
[ "$(stat -c %s "$truncated")" -lt "$(stat -c %s "$cd_dir/setup.exe")" ] || fail "the Package has no file data to leave out"

# Leaves the wizard of the copy that a relaunch started.
leave_wizard_running() {
  printf '%s\n' 'wait 1000' 'click 2' 'box 6' 'box 1' 'wait 100' 'click 2' >"$WINEPREFIX/leave-running.steps"
  attach_wizard "$WINEPREFIX/leave-running.steps"
}

# The command lines that processes were started with, from Wine's trace.
started_commands() {  # started_commands TRACE_FILE
  sed -n 's/.*CreateProcessInternalW app .* cmdline L"\(.*\)"$/\1/p' "$1" | sed 's/\\"/"/g; s/\\\\/\\/g'
}
pending_deletions() {
  wine reg query "$session_manager" /v PendingFileRenameOperations 2>/dev/null | tr -d '\r' || true
}
wait_for_pending() {  # wait_for_pending NAME: the copy NAME scheduled its own deletion
  for _ in $(seq 1 150); do
    grep -qiF "$1" <<<"$(pending_deletions)" && return 0
    sleep 0.2
  done
  fail "$1 did not schedule its own deletion: $(pending_deletions)"
}
# relaunch_from_cd NUMBER: runs D:\setup.exe and checks that it handed over
# to _inst<NUMBER>.exe at once.
relaunch_from_cd() {
  local n=$1 copy="$temp_win\\_inst$1.exe" trace="$WINEPREFIX/trace$1.log" out
  # The copy inherits the output, so it goes to a file: a pipe would stay
  # open as long as the copy runs.
  WINEDEBUG=trace+process wine "$driver" run 60000 - -- 'D:\setup.exe' >"$WINEPREFIX/first.out" 2>"$trace"
  out=$(tr -d '\r' <"$WINEPREFIX/first.out")
  expect_line "$out" "exit: 0"
  grep -q '^box:' <<<"$out" && fail "the first process showed a box: $out"
  expect_line "$(started_commands "$trace")" "\"$copy\" /S \"D:\\setup.exe\" /DEL"
  cmp -s "$temp/_inst$n.exe" "$truncated" ||
    fail "_inst$n.exe is not the setup cut after its file data count ($(stat -c %s "$temp/_inst$n.exe") bytes, $(stat -c %s "$truncated") expected)"
  wait_for_pending "_inst$n.exe"
  return 0
}

# The copy reads the Package and its volumes from the CD. Its second volume
# is on "another disk": the copy asks for it (OK while it is missing asks
# again), the test puts it in place, and the installation goes on.
handshakes="$WINEPREFIX/handshakes"
mkdir -p "$handshakes"
mv "$cd_dir/setup.D02" "$WINEPREFIX/disk3.D02"
cat >"$WINEPREFIX/copy.steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1046 Ready
click 1
box 1 insert disk 3
box 1 insert disk 3
signal disk
box 1 insert disk 3
wait 1000 Completing
click 1
wait 100
click 2
STEPS
relaunch_from_cd 1
(while [ ! -e "$handshakes/disk.want" ]; do sleep 0.1; done
 mv "$WINEPREFIX/disk3.D02" "$cd_dir/setup.D02"
 touch "$handshakes/disk.done") &
out=$(attach_wizard "$WINEPREFIX/copy.steps" "$handshakes")
expect_steps "$out"
expect_line "$out" "exit: 0"
[ "$(stat -c %s "$(drive_c Relaunch)/data.bin")" = 20000 ] || fail "the file across the volumes was not installed"
echo "relaunch from the CD and its volumes: passed"

# With _inst1.exe and _inst2.exe present the copy is _inst3.exe, and the file
# of another program stays as it was.
printf 'another program' >"$temp/_inst2.exe"
relaunch_from_cd 3
out=$(leave_wizard_running)
expect_steps "$out"
[ "$(cat "$temp/_inst2.exe")" = 'another program' ] || fail "_inst2.exe was overwritten"
[ ! -e "$temp/_inst4.exe" ] || fail "a copy relaunched itself"
echo "the next free copy name: passed"

# For the restart: the copy is truncated the same way and registered as the
# next free VorlLaunch name, with the language, /N and the folder passed on.
mkdir -p "$(drive_c Relaunch)"
rm -f "$(drive_c Relaunch)"/*.log  # what the installation from the CD started
for p in late four taken; do cp "$TARNIX_WIN32_DIR/record-start.exe" "$(drive_c Relaunch)/$p.exe"; done
wine reg add "$run_once" /v VorlLaunch000 /d 'C:\Relaunch\taken.exe 0' /f >/dev/null
wine reg add "$run_once" /v VorlLaunch001 /d 'C:\Relaunch\taken.exe 1' /f >/dev/null
out=$(wine "$TARNIX_WIN32_DIR/relaunch-probe.exe" 'D:\setup.exe' /N | tr -d '\r')
expect_line "$out" "relaunch: 1"
expect_line "$out" "copy: $temp_win\\_inst4.exe"
expect_line "$out" "counter: 3"
[ "$(reg_value "$run_once" VorlLaunch002)" = "\"$temp_win\\_inst4.exe\" /B1 /DEL /N /T\"C:\\Relaunch\\\"" ] ||
  fail "RunOnce entry: $(wine reg query "$run_once" | tr -d '\r')"
cmp -s "$temp/_inst4.exe" "$truncated" || fail "the copy for the restart is not the truncated setup"

# The restart: the earlier copies go, the new one runs once from RunOnce,
# starts what was held back (not kind 4 after /N) and schedules its own
# deletion, which the next restart carries out.
wine wineboot -r
for _ in $(seq 1 100); do [ -f "$(drive_c Relaunch)/late.log" ] && break; sleep 0.2; done
[ -f "$(drive_c Relaunch)/late.log" ] || fail "the held-back program did not start after the restart"
[ ! -e "$(drive_c Relaunch)/four.log" ] || fail "a kind 4 program started despite /N"
[ -z "$(reg_value "$run_once" VorlLaunch002)" ] || fail "the RunOnce entry is still there"
[ ! -e "$temp/_inst1.exe" ] && [ ! -e "$temp/_inst3.exe" ] || fail "the relaunched copies were not deleted at the restart"
[ -e "$temp/_inst2.exe" ] || fail "the other program's file was deleted"
wait_for_pending "_inst4.exe"
wine wineboot -r
for _ in $(seq 1 50); do [ -e "$temp/_inst4.exe" ] || break; sleep 0.2; done
[ ! -e "$temp/_inst4.exe" ] || fail "the copy for the restart was not deleted at the next restart"
echo "the copy for the restart: passed"

# Installed into another folder than the default one: the run after the
# restart starts the program installed there, not a same-named one in the
# default folder.
moved=$(drive_c 'Relaunch Moved')
mkdir -p "$moved"
cp "$TARNIX_WIN32_DIR/record-start.exe" "$moved/late.exe"
rm -f "$(drive_c Relaunch)"/*.log
out=$(wine "$TARNIX_WIN32_DIR/relaunch-probe.exe" 'D:\setup.exe' '/T"C:\Relaunch Moved"' /N | tr -d '\r')
expect_line "$out" "relaunch: 1"
wine wineboot -r
for _ in $(seq 1 100); do [ -f "$moved/late.log" ] && break; sleep 0.2; done
[ -f "$moved/late.log" ] || fail "the run after the restart did not start the program where it was installed"
[ ! -e "$(drive_c Relaunch)/late.log" ] || fail "the run after the restart started the program of the default folder"
echo "the run after the restart in another folder: passed"

# A folder so long that the command would pass RunOnce's 260 characters: the
# command names the copy and the folder by their short names.
long_name='C:\Relaunch Long'
for part in 'a folder with a rather long name' 'and another one below it' 'and a third level with spaces' 'and a fourth level to pass the limit' 'and a fifth level of the same kind here' 'and the sixth and last level of them all'; do
  long_name+="\\$part"
done
long=$(winepath -u "$long_name" 2>/dev/null)
mkdir -p "$long"
cp "$TARNIX_WIN32_DIR/record-start.exe" "$long/late.exe"
out=$(wine "$TARNIX_WIN32_DIR/relaunch-probe.exe" 'D:\setup.exe' "/T\"$long_name\"" /N | tr -d '\r')
expect_line "$out" "relaunch: 1"
entry=$(wine reg query "$run_once" | tr -d '\r' | grep -i 'VorlLaunch' | grep -i '/T' | tail -n 1 | sed 's/^.*REG_SZ[[:space:]]*//')
[ -n "$entry" ] && [ ${#entry} -lt 260 ] || fail "RunOnce entry of ${#entry} characters: $entry"
wine wineboot -r
for _ in $(seq 1 100); do [ -f "$long/late.log" ] && break; sleep 0.2; done
[ -f "$long/late.log" ] || fail "the run after the restart did not start the program in the long folder"
echo "the run after the restart in a long folder: passed"

# Another program of the user renames a file of its own over the copy the
# moment the setup lets go of it. The setup holds the copy from then on and
# starts it only while it is still the setup's start: the other file never
# runs, whether the setup goes on from the CD or its copy starts.
n=1
while [ -e "$temp/_inst$n.exe" ]; do n=$((n + 1)); done
cp "$TARNIX_WIN32_DIR/record-start.exe" "$temp/swap.tmp"
rm -f "$WINEPREFIX/drive_c/swapper.ready"
wine "$TARNIX_WIN32_DIR/file-swapper.exe" "$temp_win\\_inst$n.exe" "$temp_win\\swap.tmp" 'C:\swapper.ready' \
  >"$WINEPREFIX/swapper.out" &
swapper=$!
for _ in $(seq 1 100); do [ -e "$WINEPREFIX/drive_c/swapper.ready" ] && break; sleep 0.1; done
# Started without the driver, whose boxes would be the attached driver's.
wine 'D:\setup.exe' >/dev/null 2>&1 &
run=$!
for _ in $(seq 1 30); do [ -e "$temp/_inst$n.log" ] && break; sleep 0.2; done
[ ! -e "$temp/_inst$n.log" ] || fail "the file put in place of the copy ran: $(cat "$temp/_inst$n.log")"
out=$(leave_wizard_running)
expect_steps "$out"
wait "$run" || true
wait "$swapper" || true
[ ! -e "$temp/_inst$n.log" ] || fail "the file put in place of the copy ran: $(cat "$temp/_inst$n.log")"
echo "a file renamed over the copy ($(tr -d '\r' <"$WINEPREFIX/swapper.out")): passed"
rm -f "$temp/swap.tmp"

# Started with /DEL, or from a fixed disk, the setup runs where it is.
before=$(ls "$temp")
out=$(leave_wizard 'D:\setup.exe' /DEL)
expect_steps "$out"
expect_line "$out" "exit: 0"
mkdir -p "$(drive_c setup)"
cp "$cd_dir/setup.exe" "$cd_dir/setup.D01" "$cd_dir/setup.D02" "$(drive_c setup)/"
out=$(leave_wizard 'C:\setup\setup.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
[ "$(ls "$temp")" = "$before" ] || fail "a copy was made: $(ls "$temp")"
echo "relaunch: all cases passed"
