#!/usr/bin/env bash
# The user stops an installation in ways other than the progress page's
# Cancel: Cancel while a wizard without a progress page installs between its
# ready and finish pages, and WM_CLOSE to the backdrop (a task manager's End
# task) on the progress page. Each stop ends with 15, takes back what was
# installed, and does nothing that only a finished installation does
# (shortcuts, the program started after it).
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix user-stops
own_display
setup=$(drive_c setup)
c=$(drive_c Stops)
mkdir -p "$setup"
make_package() {  # make_package NAME PAGES
  sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@NAME@|$1|; s|@PAGES@|$2|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/user_stops.toml.in" >"$setup/$1.toml"
  build_setup "$setup/$1.toml" "$setup"
}
# A stopped installation is taken back: the machine is as before (the
# install folder it made is gone), no shortcut, no started program.
check_stopped() {  # check_stopped CASE
  [ ! -e "$c" ] || fail "$1: the stopped installation left $(find "$c")"
  [ -z "$(find "$WINEPREFIX/drive_c/users" -name 'Last.lnk')" ] || fail "$1: a shortcut to a file never installed"
}
to_ready='wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1046 Ready'

# Without a progress page the installation runs when the ready page is left;
# Cancel meanwhile asks, stops it and the finish page says it is incomplete.
make_package direct '"welcome", "folder", "ready", "finish"'
cat >"$setup/direct.steps" <<STEPS
$to_ready
click 1
sleep 300
click 2
box 6 stop
box 1 not completed
wait 1000 not completed
click 1
wait 100 Setup has ended
click 2
STEPS
out=$(wizard "$setup/direct.steps" - 'C:\setup\direct.exe' /L 'C:\setup\direct.log')
expect_steps "$out"
expect_line "$out" "exit: 15"
check_stopped "cancel without a progress page"
tr -d '\r' <"$setup/direct.log" | tail -n 1 | grep_all 'exit: 15, stopped by the user$' || fail "the log's end: $(cat "$setup/direct.log")"
tr -d '\r' <"$setup/direct.log" | grep_all 'rollback: nothing was changed$' || fail "the log does not say that nothing was changed"
echo "cancel without a progress page: passed"

# WM_CLOSE on the progress page is the Close command: the question, then the
# stop; the process ends instead of waiting for a quit message that is gone.
rm -rf "$c"
make_package progress '"welcome", "folder", "ready", "progress", "finish"'
cat >"$setup/close.steps" <<STEPS
$to_ready
click 1
wait 1009
sleep 500
close
box 6 stop
box 1 not completed
wait 1000 not completed
click 1
wait 100 Setup has ended
click 2
STEPS
out=$(wizard "$setup/close.steps" - 'C:\setup\progress.exe')
expect_steps "$out"
expect_line "$out" "exit: 15"
check_stopped "WM_CLOSE on the progress page"
echo "user_stops: passed"
