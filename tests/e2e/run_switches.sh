#!/usr/bin/env bash
# The run's switches as deployment tools send them, the exit codes and the
# log's last lines, and one setup at a time.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix run-switches
setup=$(drive_c setup)
c=$(drive_c Switch)
mkdir -p "$setup"
make_package() {  # make_package NAME BAD
  sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@NAME@|$1|; s|@BAD@|$2|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/run_switches.toml.in" >"$setup/$1.toml"
  build_setup "$setup/$1.toml" "$setup"
}
run() { wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "$@" | tr -d '\r'; }
log_tail() { tr -d '\r' <"$1" | tail -n 2 | sed -E 's/^[0-9-]+ [0-9:.]+ //'; }
expect_tail() {  # expect_tail UNIX_LOG RESULT_LINE EXIT_LINE
  local want
  want=$(printf '%s\n%s' "$2" "$3")
  [ "$(log_tail "$1")" = "$want" ] || fail "the log of $1 ends with $(log_tail "$1"), not $want"
}
make_package plain false
make_package bad true

# Whole switches in quotes, as a deployment tool passes a path with a space:
# the driver quotes each argument that holds one.
mkdir -p "$(drive_c 'logs dir')"
out=$(run 'C:\setup\plain.exe' /Q '/TC:\Program Files\Switch X' '/LC:\logs dir\x.log')
expect_line "$out" "exit: 0"
[ -f "$(drive_c 'Program Files/Switch X')/readme.txt" ] || fail "the quoted /T was not followed: $out"
[ ! -e "$c" ] || fail "the default folder was used"
expect_tail "$(drive_c 'logs dir/x.log')" "result: 0, installed" "exit: 0, installed"
tr -d '\r' <"$(drive_c 'logs dir/x.log')" | grep_all -Ei 'launch: .*hold.exe: ran to its end, exit code 0$' ||
  fail "the waited launch does not log its exit code: $(cat "$(drive_c 'logs dir/x.log')")"
# /T"C:\A B" given as one argument reaches the program as "/T\"C:\A B\"".
wine 'C:\setup\plain.exe' /Q '/T"C:\A B"' || fail "the escaped /T failed with $?"
[ -f "$(drive_c 'A B')/readme.txt" ] || fail "the escaped /T was not followed"

# A switch the quiet run does not understand ends it before anything is
# installed; the interactive run ignores it.
for bad in /X /Rx '/LANGUAGE=1' stray; do
  rm -rf "$c"
  out=$(run 'C:\setup\plain.exe' /Q /L 'C:\setup\bad-switch.log' "$bad")
  expect_line "$out" "exit: -5"
  [ ! -e "$c" ] || fail "$bad: something was installed"
  tr -d '\r' <"$setup/bad-switch.log" | grep_all "command line: .* \"${bad%%=*}.*\"; nothing installed" ||
    fail "$bad: the log does not name the switch: $(cat "$setup/bad-switch.log")"
  expect_tail "$setup/bad-switch.log" "result: nothing installed" "exit: -5, the command line is wrong"
done

# A Package that cannot be loaded: the log's last lines say so.
head -c $(($(stat -c %s "$TARNIX_WIN32_DIR/setup.exe") + 300)) "$setup/plain.exe" >"$setup/cut.exe"
out=$(run 'C:\setup\cut.exe' /Q /L 'C:\setup\cut.log')
expect_line "$out" "exit: -1"
expect_tail "$setup/cut.log" "result: nothing installed" "exit: -1, the Package could not be loaded"

# A file replaced at the next restart and a later failure: the failure's code,
# not "installed, restart needed".
rm -rf "$c" && mkdir -p "$c"
printf 'old content' >"$c/busy.txt"
rm -f "$setup/stop" "$setup/ready"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Switch\busy.txt' 'C:\setup\ready' 'C:\setup\stop' &
locker=$!
for _ in $(seq 1 100); do [ -f "$setup/ready" ] && break; sleep 0.1; done
[ -f "$setup/ready" ] || fail "could not lock busy.txt"
out=$(run 'C:\setup\bad.exe' /Q /L 'C:\setup\restart-bad.log')
touch "$setup/stop"
wait "$locker" || true
expect_line "$out" "exit: 21"
expect_tail "$setup/restart-bad.log" "result: 21, data failed its check (C:\\Switch\\last.txt)" \
  "exit: 21, data failed its check"

# One setup at a time: while a quiet run waits for its program, a second
# quiet run ends with -4 and an interactive one says why it does not start.
rm -rf "$c" && mkdir -p "$c"
touch "$c/hold.hold"
run 'C:\setup\plain.exe' /Q >"$setup/first.out" &
first=$!
for _ in $(seq 1 300); do [ -f "$c/hold.log" ] && break; sleep 0.1; done
[ -f "$c/hold.log" ] || fail "the first run did not reach its program"
out=$(run 'C:\setup\plain.exe' /Q /T 'C:\Second' /L 'C:\setup\second.log')
expect_line "$out" "exit: -4"
[ ! -e "$(drive_c Second)" ] || fail "the second quiet run installed"
tr -d '\r' <"$setup/second.log" | grep_all 'start: another setup is running' || fail "the second run's log: $(cat "$setup/second.log")"
expect_tail "$setup/second.log" "result: nothing installed" "exit: -4, another setup is running"
printf '%s\n' 'sleep 2000' 'shot other-setup' 'box 1 Another installation is running' >"$setup/other.steps"
out=$(wizard "$setup/other.steps" "$TARNIX_HOST_DIR/screenshots/run-switches" 'C:\setup\plain.exe' /T 'C:\Second')
expect_steps "$out"
expect_line "$out" "exit: -4"
[ ! -e "$(drive_c Second)" ] || fail "the interactive run installed beside the quiet one"
rm -f "$c/hold.hold"
wait "$first"
expect_line "$(cat "$setup/first.out")" "exit: 0"
[ -f "$c/hold.exe" ] || fail "the first run did not install"
echo "run_switches: passed"
