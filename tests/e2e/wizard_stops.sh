#!/usr/bin/env bash
# The wizard when a run does not go through: Cancel on a page and during a
# long decode, a stream that cannot be decoded, a file whose check fails
# (with and without /R), a missing volume, a damaged setup file, a rollback
# that cannot take everything back, and a file in use that needs a restart
# which the user declines. Each case checks the finish page or the message,
# the exit code and the machine.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix wizard-stops
# A display of its own: keys and screenshots meet no other test's windows.
own_display
setup=$(drive_c setup)
c=$(drive_c Stops)
shots="$TARNIX_HOST_DIR/screenshots/wizard-stops"
mkdir -p "$setup"
make_package() {  # make_package NAME MIDDLE_ITEM [VOLUMES_LINE]
  local middle=$2 volumes=${3:-}
  python3 - "$TARNIX_SOURCE_DIR/tests/e2e/wizard_stops.toml.in" "$setup/$1.toml" "$middle" "$volumes" "$TARNIX_WIN32_DIR" <<'PY'
import sys
src, dst, middle, volumes, win32 = sys.argv[1:]
text = open(src).read().replace("@MIDDLE@", middle).replace("@VOLUMES@", volumes).replace("@WIN32@", win32)
open(dst, "w").write(text)
PY
  pack_setup "$setup/$1.toml" "$setup/$1.exe"
}
steps() { cat >"$setup/$1.steps"; }
# Through the folder and ready pages to the progress page.
to_progress='wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1046 Ready
click 1'
fresh() { rm -rf "$c"; }
# The machine after a failed run is as it was before: the rollback took
# back every file, temporary files and the folder it made included.
check_failed() {  # check_failed CASE
  [ ! -e "$c" ] || fail "$1: the failed installation left $(find "$c")"
}

# Cancel on a page: No keeps the page, Yes shows the notice and the closing
# page; nothing is installed and the run ends with 0.
make_package plain '[[files]]
name = "middle.txt"
test = { content = "middle" }'
steps cancel-page <<'STEPS'
wait 1000 Welcome
click 2
box 7 exit Setup
wait 1000 Welcome
click 2
box 6 exit Setup
box 1 not completed
wait 100 Setup has ended
click 2
STEPS
out=$(wizard "$setup/cancel-page.steps" - 'C:\setup\plain.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
[ ! -e "$c" ] || fail "a cancelled wizard created $c"
echo "cancel on a page: passed"

# The folder page made the install folder; Cancel on the ready page takes
# it back, as a stop during the installation would.
steps cancel-ready <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1046 Ready
click 2
box 6 exit Setup
box 1 not completed
wait 100 Setup has ended
click 2
STEPS
out=$(wizard "$setup/cancel-ready.steps" - 'C:\setup\plain.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
[ ! -e "$c" ] || fail "the folder the folder page made stayed after Cancel: $(find "$c")"
echo "cancel on the ready page: passed"

# Next made the folder, Back and another folder: the first one goes again,
# the product goes into the second; Back and Next again keep it as it is.
steps other-folder <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1046 Ready
click 1045
wait 1004
type 1004 C:\Stops2
click 1
box 6 does not exist
wait 1046 Ready
click 1045
wait 1004
click 1
wait 1046 Ready
click 1
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/other-folder.steps" - 'C:\setup\plain.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
[ -f "$(drive_c Stops2)/middle.txt" ] || fail "the product was not installed into the second folder: $out $(find "$(drive_c)" -name middle.txt)"
[ ! -e "$c" ] || fail "the folder made for the first choice stayed: $(find "$c")"
sleep 1  # app.exe, started from the finish page, ends
wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Stops' /f >/dev/null
rm -rf "$(drive_c Stops2)"
echo "another folder after Back: passed"

# Cancel while a large file is decoded: the decode stops at once, what was
# installed is taken back, the finish page says the installation is
# incomplete and that nothing was changed, and the run ends with 15.
fresh
make_package long '[[files]]
name = "large.bin"
compression = "bzip2"
test = { size = 30000000, kind = "random", always-pack = true }'
steps cancel-progress <<STEPS
$to_progress
wait 1009
sleep 500
click 2
box 6 stop
box 1 not completed
wait 1000 not completed
shot 6-finish-cancelled
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/cancel-progress.steps" "$shots" 'C:\setup\long.exe')
expect_steps "$out"
expect_line "$out" "exit: 15"
[ ! -e "$c" ] || fail "the stopped installation left $(find "$c")"
echo "cancel during a decode: passed"

# A stream that cannot be decoded: the finish page names the file, the
# message and the decoder's status; exit code 31.
fresh
make_package corrupt '[[files]]
name = "broken.dat"
test = { size = 300000, kind = "text", corrupt-data = true }'
steps corrupt <<STEPS
$to_progress
wait 1000 broken.dat
contains 1000 (error
shot 6-finish-failed
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/corrupt.steps" "$shots" 'C:\setup\corrupt.exe')
expect_steps "$out"
expect_line "$out" "exit: 31"
check_failed "decoding failure"
echo "decoding failure: passed"

# A file whose check fails: the question; No fails the run with 21, Yes
# installs it; with /R there is no question.
for answer in 7 6 R; do
  fresh
  make_package check '[[files]]
name = "checked.dat"
test = { content = "the data is fine, its checksum is not", bad-checksum = true }'
  args=()
  if [ "$answer" = R ]; then
    steps check <<STEPS
$to_progress
wait 1015
click 1
wait 100
click 2
STEPS
    args=(/R)
  elif [ "$answer" = 6 ]; then
    steps check <<STEPS
$to_progress
box 6 checked.dat
wait 1015
click 1
wait 100
click 2
STEPS
  else
    steps check <<STEPS
$to_progress
box 7 checked.dat
wait 1000 checked.dat
click 1
wait 100
click 2
STEPS
  fi
  out=$(wizard "$setup/check.steps" - 'C:\setup\check.exe' "${args[@]}")
  expect_steps "$out"
  if [ "$answer" = 7 ]; then
    expect_line "$out" "exit: 21"
    check_failed "failed check, answer no"
  else
    expect_line "$out" "exit: 0"
    [ -f "$c/checked.dat" ] && [ -f "$c/last.txt" ] || fail "answer $answer: the installation did not go on"
  fi
done
echo "failed check with and without /R: passed"

# A volume that is missing: the run fails with 18 and names the file it
# could not read.
fresh
make_package volumes '[[files]]
name = "spanned.dat"
test = { size = 20000, kind = "random" }' 'volumes = [3000]'
rm -f "$setup/volumes.D01"
steps volumes <<STEPS
$to_progress
wait 1000 cannot read the installation data of spanned.dat
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/volumes.steps" - 'C:\setup\volumes.exe')
expect_steps "$out"
expect_line "$out" "exit: 18"
check_failed "missing volume"
echo "missing volume: passed"

# Too little room without a folder page: the checks before copying end the
# run, and the finish page says why without the folder page's question,
# which it offers no button to answer.
fresh
huge=""
for i in $(seq 1 100); do
  huge+=$(printf '\n[[files]]\nname = "huge%d.bin"\ntest = { content = "x", declared-size = 4000000000 }\n' "$i")
done
cat >"$setup/no-room.toml" <<TOML
[product]
name = "Tarnix Stops"
[install-folder]
default = 'C:\\Stops\\'
[setup]
pages = ["welcome", "ready", "progress", "finish"]
[uninstall]
enabled = false
$huge
TOML
pack_setup "$setup/no-room.toml" "$setup/no-room.exe" 2>/dev/null
steps no-room <<'STEPS'
wait 1000 Welcome
click 1
wait 1046 Ready
click 1
box 6 does not exist
wait 1000 enough free space
shot 6-finish-no-room
text 1000 Setup was not completed    The disk does not have enough free space for Tarnix Stops.    Nothing was changed on this computer.    Click Finish to exit Setup.
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/no-room.steps" "$shots" 'C:\setup\no-room.exe')
expect_steps "$out"
expect_line "$out" "exit: 11"
check_failed "too little room"
echo "too little room without a folder page: passed"

# A damaged download: a setup cut inside the file data is told in the
# Package's own text (7.31); one cut before its texts can be read is told in
# a fixed message box, and a quiet run of it stays silent with -1.
make_package damaged '[[files]]
name = "middle.txt"
test = { content = "middle" }'
python3 - "$setup/damaged.exe" "$setup" <<'PY'
import os, struct, sys
data = open(sys.argv[1], "rb").read()
at = data.index(bytes([0x77, 0x77, 0x67, 0x54, 0x29, 0x48]), 1024) + 6
starts = {}
while at < len(data):
    chunk, _, length = struct.unpack_from("<HHI", data, at)
    starts.setdefault(chunk, at)
    if chunk == 32639:
        break
    at += 8 + length
cuts = {"cut-data": len(data) - 10,                # in the file data
        "cut-pictures": starts[5174] + 1000,       # before any texts
        "cut-language": starts[5182] + 1000}       # in the language block
for name, size in cuts.items():
    open(os.path.join(sys.argv[2], name + ".exe"), "wb").write(data[:size])
PY
while read -r name shown; do
  printf '%s\n' 'sleep 1500' "shot 1-$name" "box 1 $shown" >"$setup/$name.steps"
  out=$(wizard "$setup/$name.steps" "$shots" "C:\\setup\\$name.exe")
  expect_steps "$out"
  expect_line "$out" "exit: -1"
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "C:\\setup\\$name.exe" /Q | tr -d '\r')
  [ "$out" = "exit: -1" ] || fail "$name: the quiet run did not end silently with -1: $out"
done <<'CASES'
cut-data Tarnix Stops Setup|The setup file is damaged or incomplete. Please get a new copy
cut-pictures Setup|This setup file is damaged or incomplete.
cut-language Setup|This setup file is damaged or incomplete.
CASES
check_failed "damaged setup"
echo "damaged or incomplete setup: passed"

# A folder that cannot be made without a folder page: the finish page says
# that it cannot be used, without asking for another one, which no page
# offers to choose.
fresh
mkdir -p "$(dirname "$c")"
echo "a file where the folder goes" >"$c"
cat >"$setup/no-folder.toml" <<TOML
[product]
name = "Tarnix Stops"
[install-folder]
default = 'C:\\Stops\\Inner\\'
[setup]
pages = ["welcome", "ready", "progress", "finish"]
[uninstall]
enabled = false
[[files]]
name = "one.txt"
test = { content = "one" }
TOML
pack_setup "$setup/no-folder.toml" "$setup/no-folder.exe" 2>/dev/null
steps no-folder <<'STEPS'
wait 1000 Welcome
click 1
wait 1046 Ready
click 1
box 6 does not exist
wait 1000 cannot be used
shot 6-finish-no-folder
text 1000 Setup was not completed    The folder you have chosen cannot be used.    Click Finish to exit Setup.
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/no-folder.steps" "$shots" 'C:\setup\no-folder.exe')
expect_steps "$out"
expect_line "$out" "exit: 5"
[ -f "$c" ] || fail "the file in the folder's way is gone"
rm -f "$c"
echo "a folder that cannot be made without a folder page: passed"

# A stop whose rollback cannot take everything back (a file of another
# program in a folder the run made): with the uninstaller left, the finish
# page sends the user to it; when the rollback took the uninstaller, it does
# not send them to one that is not there.
while read -r name folder uninstaller told; do
  [ "$folder" != - ] || folder=""
  fresh
  make_package "$name" "[[files]]
name = '${folder}first-sub.txt'
test = { content = 'in the folder the other file goes into' }

[[files]]
name = 'large.bin'
compression = 'bzip2'
test = { size = 30000000, kind = 'random', always-pack = true }"
  ( for _ in $(seq 1 600); do
      [ -f "$c/${folder//\\//}first-sub.txt" ] && { echo "another program's" >"$c/${folder//\\//}foreign.txt"; break; }
      sleep 0.05
    done ) &
  dropper=$!
  steps "$name" <<STEPS
$to_progress
wait 1009
sleep 500
click 2
box 6 stop
box 1 not completed
wait 1000 not completed
shot 6-finish-$name
text 1000 $told
click 1
wait 100
click 2
STEPS
  out=$(wizard "$setup/$name.steps" "$shots" "C:\\setup\\$name.exe")
  wait "$dropper" || true
  expect_steps "$out"
  expect_line "$out" "exit: 15"
  [ -f "$c/${folder//\\//}foreign.txt" ] || fail "$name: the other program's file is gone"
  if [ -f "$c/uninst.exe" ]; then left=left; else left=gone; fi
  [ "$left" = "$uninstaller" ] || fail "$name: the uninstaller is $left, not $uninstaller"
  # The data left must not say the run made none of its folders, or the
  # uninstaller would keep C:\Stops and its sub folder once they are empty.
  if [ "$left" = left ]; then
    data=$(python3 "$TARNIX_SOURCE_DIR/tests/tools/uninstall_data.py" "$c/uninst.exe" 3000)
    if grep -q '^made ' <<<"$data" && ! grep -qx '  made C:\\Stops' <<<"$data"; then
      fail "$name: the data left does not count C:\\Stops as made: $data"
    fi
  fi
  wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Stops' /f >/dev/null 2>&1 || true
done <<'CASES'
left-in-install - gone The installation of Tarnix Stops was not completed. You can run Setup again at any time.    Some changes could not be undone. There is no uninstaller: remove what is left of Tarnix Stops by hand.
left-in-sub sub\ left The installation of Tarnix Stops was not completed. You can run Setup again at any time.    Some changes could not be undone. Run the uninstaller of Tarnix Stops to remove what is left.
CASES
fresh
echo "a rollback that cannot take everything back: passed"

# A file in use is replaced at the next restart: the finish page offers no
# launch, the restart question follows the wizard, and declining it ends
# the run with -2 without starting the program.
fresh
mkdir -p "$c"
echo "the old content" >"$c/inuse.dll"
rm -f "$setup/stop"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Stops\inuse.dll' 'C:\Stops\inuse.ready' 'C:\setup\stop' &
locker=$!
for _ in $(seq 1 100); do [ -f "$c/inuse.ready" ] && break; sleep 0.1; done
make_package inuse '[[files]]
name = "inuse.dll"
test = { content = "the new content" }'
steps inuse <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
wait 1046 Ready
click 1
wait 1000 Completing
expect 1015 hidden
click 1
wait 100
click 2
wait 1000 restart
shot restart-question
click 2
STEPS
out=$(wizard "$setup/inuse.steps" "$shots" 'C:\setup\inuse.exe')
touch "$setup/stop"
wait "$locker" || true
expect_steps "$out"
expect_line "$out" "exit: -2"
[ ! -f "$c/app.log" ] || fail "a program started although a restart is pending"
# The program waits for the restart: a truncated copy of the setup is
# registered to run once, and the restart replaces the file in use and runs
# the copy, which starts the program.
run_once=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce' 2>/dev/null | tr -d '\r')
grep -qE 'VorlLaunch000 +REG_SZ +"[^"]*\\_inst[0-9]+\.exe" /B1 /DEL /T"C:\\Stops\\"$' <<<"$run_once" ||
  fail "no RunOnce entry for after the restart: $run_once"
wine wineboot -r
for _ in $(seq 1 100); do [ -f "$c/app.log" ] && break; sleep 0.2; done
[ -f "$c/app.log" ] || fail "the program did not start after the restart"
[ "$(cat "$c/inuse.dll")" = "the new content" ] || fail "the file in use was not replaced at the restart"
echo "restart declined, then the restart: passed"
