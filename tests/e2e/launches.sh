#!/usr/bin/env bash
# Launch items of the four run kinds, with waiting, a document opened
# through a test file association, the rules for a pending restart and the
# after-restart run of the truncated copy.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix launches
setup=$(drive_c setup)
c=$(drive_c Launch)
mkdir -p "$setup"
make_package() {  # make_package NAME LOCKED_FILE
  sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@LOCKED@|$2|; s|@NAME@|$1|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/launches.toml.in" >"$setup/$1.toml"
  build_setup "$setup/$1.toml" "$setup"
}
started() { [ -f "$c/$1.log" ] && grep -q '^args=' "$c/$1.log"; }
lines() { grep -c '^args=' "$c/$1.log" 2>/dev/null || echo 0; }

# The association: .tnxdoc opens with opener.exe.
wine reg add 'HKCR\.tnxdoc' /ve /d TarnixDoc /f >/dev/null
wine reg add 'HKCR\TarnixDoc\shell\open\command' /ve /d '"C:\Launch\opener.exe" "%1"' /f >/dev/null

# A normal run: kinds 1, 2, 3 and 4 all start; the waited one holds the
# setup until it ends. k3wait stays until k3after, the next program, has
# started (or 10 s have passed): a setup that waits starts k3after only after
# k3wait has ended, one that does not starts it while k3wait still stays,
# however slow the machine.
make_package plain free.txt
mkdir -p "$c"
touch "$c/k3wait.hold"
(for _ in $(seq 1 100); do started k3after && break; sleep 0.1; done; rm -f "$c/k3wait.hold") &
out=$(harness 'C:\setup\plain.exe' -)
expect_line "$out" "exit: 0"
for p in k1 k1late k2 k3wait k3after k4 opener; do
  for _ in $(seq 1 50); do started "$p" && break; sleep 0.2; done
  started "$p" || fail "$p did not start"
done
at() { tr -d '\r' <"$c/$1.log" | sed -n "s/^$2-at=//p" | tail -n 1; }
[ -n "$(at k3wait ended)" ] && [ "$(at k3after started)" -ge "$(at k3wait ended)" ] ||
  fail "the setup did not wait for k3wait: $(cat "$c/k3wait.log" "$c/k3after.log")"
tr -d '\r' <"$c/k1.log" | grep_all '^args=one C:\\Launch|cwd=C:\\Launch$' || fail "k1 arguments or folder: $(cat "$c/k1.log")"
grep -qiE 'C:.Launch.NOTE(S.TNXDOC|~)' "$c/opener.log" || fail "the document was not opened: $(cat "$c/opener.log")"
wait

# /N: kind 4 programs stay.
rm -f "$c"/*.log
out=$(harness 'C:\setup\plain.exe' - /N)
expect_line "$out" "exit: 0"
sleep 2
started k4 && fail "k4 started despite /N"
started k3wait || fail "k3wait did not start"

# A restart pending: only kind 1 without the after-restart bit starts.
rm -rf "$c"
mkdir -p "$c"
printf 'old content' >"$c/busy.txt"
make_package locked busy.txt
rm -f "$setup/stop" "$c/ready"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Launch\busy.txt' 'C:\Launch\ready' 'C:\setup\stop' &
locker=$!
for _ in $(seq 1 100); do [ -f "$c/ready" ] && break; sleep 0.1; done
out=$(harness 'C:\setup\locked.exe' -)
expect_line "$out" "exit: -2"
sleep 2
started k1 || fail "k1 did not start with a restart pending"
for p in k1late k3wait k4 opener; do started "$p" && fail "$p started with a restart pending"; done
started k2 || fail "k2 (no after-restart bit) did not start"

# The after-restart run of the truncated copy starts what was held back, of
# the choices made before the restart: without the task, k1late stays.
python3 "$TARNIX_SOURCE_DIR/tests/tools/truncate_setup.py" "$setup/locked.exe" "$setup/_inst1.exe"
run=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\setup\_inst1.exe' /B1 /DEL /CHOICES=0,0 | tr -d '\r')
expect_line "$run" "exit: 0"
sleep 2
started k4 || fail "k4 did not start after the restart (task cleared)"
started k1late && fail "k1late started after the restart although its task was cleared"
rm -f "$c/k3wait.log" "$c/k4.log"
run=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- 'C:\setup\_inst1.exe' /B1 /DEL | tr -d '\r')
expect_line "$run" "exit: 0"
sleep 2
started k1late || fail "k1late did not start after the restart"
[ "$(lines k1)" = 1 ] || fail "k1 started again after the restart"
started k3wait || fail "k3wait did not start after the restart"
started k4 || fail "k4 did not start after the restart"
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations | tr -d '\r')
grep -qi '_inst1.exe' <<<"$pending" || fail "the copy did not schedule its own deletion: $pending"
touch "$setup/stop"
wait "$locker" || true
echo "launches: passed"
