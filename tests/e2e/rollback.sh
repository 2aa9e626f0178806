#!/usr/bin/env bash
# A run that fails or is stopped puts the machine back as it was: new files
# and folders go, a replaced file comes back from its backup, the shared
# count, the font and its entry, the COM server's registration and a
# replacement scheduled for the next restart are undone. Each case compares
# the whole machine (files with hashes, the registry) before and after and
# checks the exit code and what the log or the finish page says.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/lifecycle_prelude.bash" rollback
own_display
shots="$TARNIX_HOST_DIR/screenshots/rollback"
windows=$(drive_c windows)

# Ten items: the uninstaller, the four every version has, a file that
# replaces one in the Windows folder, one in a folder of its own, then the
# item whose data cannot be decoded, and two more that are never reached.
middle_failure="
[[files]]
test = { content = 'the new notes' }
name = 'tarnix-life-notes.txt'
to = 'windows'

[[files]]
test = { content = 'made in a folder of its own' }
name = 'data\\deep\\made.txt'

[[files]]
test = { size = 300000, kind = 'text', corrupt-data = true }
name = 'broken.dat'

[[files]]
test = { content = 'never reached' }
name = 'later.txt'

[[files]]
test = { content = 'never reached either' }
name = 'last.txt'
"
build_version broken 1.0 "$middle_failure"
printf 'the old notes' >"$windows/tarnix-life-notes.txt"
chmod a-w "$windows/tarnix-life-notes.txt"  # read-only: it comes back read-only
wine reg add "$fonts" /v "$font_entry" /d 'older-serif.ttf' /f >/dev/null
wine reg add "$shared" /v 'C:\windows\system32\tarnix_life_shared.dll' /t REG_DWORD /d 2 /f >/dev/null
printf 'a shared library' >"$windows/system32/tarnix_life_shared.dll"
snapshot "$src/before.txt"

# Quiet: the exit code is the failure's, the log says nothing was changed.
out=$(quiet_setup broken /L 'C:\setup\broken.log')
expect_line "$out" "exit: 31"
log=$(tr -d '\r' <"$(drive_c setup/broken.log)")
grep -q 'rollback: nothing was changed$' <<<"$log" || fail "the log does not say that nothing was changed: $log"
grep -q 'old file put back$' <<<"$log" || fail "the replaced file was not put back: $log"
grep -qE 'exit: 31(,|$)' <<<"$log" || fail "the log's exit code"
snapshot "$src/after-quiet.txt"
same_machine "$src/before.txt" "$src/after-quiet.txt" "a quiet run that failed in the middle"
echo "failure in the middle, quiet: passed"

# Through the wizard: the finish page names the failure and says that
# nothing was changed. The replaced file is writable this time: whether the
# read-only question comes depends on when the folder page last counted.
chmod u+w "$windows/tarnix-life-notes.txt"
snapshot "$src/before.txt"
steps="$src/failure.steps"
cat >"$steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1046 Ready
click 1
wait 1000 broken.dat
contains 1000 Nothing was changed on this computer.
shot finish-rolled-back
click 1
wait 100
click 2
STEPS
out=$(wizard "$steps" "$shots" 'C:\setup\broken\setup.exe')
expect_steps "$out"
expect_line "$out" "exit: 31"
snapshot "$src/after-wizard.txt"
same_machine "$src/before.txt" "$src/after-wizard.txt" "a wizard run that failed in the middle"
echo "failure in the middle, wizard: passed"

# Cancel on the progress page during a long decode: exit code 15, and the
# machine is as before. The picture is taken while the Cancel's question
# holds the run: taken before it, on a loaded machine, it can outlast the
# decode, and the Cancel then meets the finished page.
build_version long 1.0 "
[[files]]
test = { content = 'the new notes' }
name = 'tarnix-life-notes.txt'
to = 'windows'

[[files]]
test = { size = 80000000, kind = 'text' }
name = 'large.bin'
compression = 'bzip2'
"
cat >"$steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1046 Ready
click 1
wait 1009
sleep 100
click 2
shot progress-cancel-question
box 6 stop
box 1 not completed
wait 1000 Nothing was changed on this computer.
click 1
wait 100
click 2
STEPS
out=$(wizard "$steps" "$shots" 'C:\setup\long\setup.exe')
expect_steps "$out"
expect_line "$out" "exit: 15"
snapshot "$src/after-cancel.txt"
same_machine "$src/before.txt" "$src/after-cancel.txt" "a run stopped on the progress page"
echo "cancel on the progress page: passed"

# A file in use is left for the next restart, then the run fails: the
# replacement is withdrawn and the file that waited for it is gone.
build_version inuse 1.0 "
[[files]]
test = { content = 'the new library' }
name = 'tarnix-life-inuse.dll'
to = 'windows'

[[files]]
test = { size = 300000, kind = 'text', corrupt-data = true }
name = 'broken.dat'
"
printf 'the library in use' >"$windows/tarnix-life-inuse.dll"
rm -f "$(drive_c setup/stop)"
# Before the locker starts: a snapshot waits for every program of the prefix.
snapshot "$src/before-inuse.txt"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\windows\tarnix-life-inuse.dll' 'C:\setup\ready' 'C:\setup\stop' &
locker=$!
for _ in $(seq 1 100); do [ -f "$(drive_c setup/ready)" ] && break; sleep 0.1; done
[ -f "$(drive_c setup/ready)" ] || fail "the locker did not start"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\inuse\setup.exe' /Q /L 'C:\setup\inuse.log' | tr -d '\r')
touch "$(drive_c setup/stop)"
wait "$locker" || true
expect_line "$out" "exit: 31"
log=$(tr -d '\r' <"$(drive_c setup/inuse.log)")
grep -q 'tarnix-life-inuse.dll.*at the next restart (MoveFileEx): scheduled' <<<"$log" ||
  fail "the file in use was not scheduled, so the case shows nothing: $log"
grep -q 'replacement at the next restart withdrawn$' <<<"$log" || fail "the replacement was not withdrawn: $log"
snapshot "$src/after-inuse.txt"
same_machine "$src/before-inuse.txt" "$src/after-inuse.txt" "a failure after a replacement at the next restart"
echo "withdrawn restart replacement: passed"

# The font is there before the run, with its entry: the run replaces it and
# then fails. The old font file comes back, and so does its entry.
rm -f "$windows/tarnix-life-inuse.dll"
cp "$src/TarnixSerif.ttf" "$windows/Fonts/TarnixSerif.ttf"
wine reg add "$fonts" /v "$font_entry" /d 'TarnixSerif.ttf' /f >/dev/null
snapshot "$src/before-font.txt"
out=$(quiet_setup broken /L 'C:\setup\font.log')
expect_line "$out" "exit: 31"
log=$(tr -d '\r' <"$(drive_c setup/font.log)")
grep -q 'TarnixSerif.ttf: old file put back$' <<<"$log" || fail "the font was not replaced, so the case shows nothing: $log"
snapshot "$src/after-font.txt"
same_machine "$src/before-font.txt" "$src/after-font.txt" "a failure after an existing font was replaced"
echo "existing font replaced, then a failure: passed"

# The same font in use: replaced at the next restart, its entry written for
# the new font, then the run fails. The replacement is withdrawn and the
# entry is as it was.
rm -f "$(drive_c setup/stop)" "$(drive_c setup/ready)"
snapshot "$src/before-font-inuse.txt"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\windows\Fonts\TarnixSerif.ttf' 'C:\setup\ready' 'C:\setup\stop' &
locker=$!
for _ in $(seq 1 100); do [ -f "$(drive_c setup/ready)" ] && break; sleep 0.1; done
[ -f "$(drive_c setup/ready)" ] || fail "the locker did not start"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\broken\setup.exe' /Q /L 'C:\setup\font-inuse.log' | tr -d '\r')
touch "$(drive_c setup/stop)"
wait "$locker" || true
expect_line "$out" "exit: 31"
log=$(tr -d '\r' <"$(drive_c setup/font-inuse.log)")
grep -q 'TarnixSerif.ttf.*at the next restart (MoveFileEx): scheduled' <<<"$log" ||
  fail "the font in use was not scheduled, so the case shows nothing: $log"
snapshot "$src/after-font-inuse.txt"
same_machine "$src/before-font-inuse.txt" "$src/after-font-inuse.txt" "a failure after a font in use was left for the restart"
echo "font in use left for the restart, then a failure: passed"
