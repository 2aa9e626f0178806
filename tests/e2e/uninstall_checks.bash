# Sourced by the uninstaller scenarios after scripts/wine-lib.sh: snapshots
# of the machine, what the uninstaller leaves on purpose, and the check that
# a quiet run showed nothing.

# snapshot FILE: the machine, files with their hashes, without the test's own
# folder and without what Wine rewrites whenever it starts its display driver
# (the display adapter and monitor classes).
snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" --hashes "$WINEPREFIX" \
    '^file setup/' '^dir setup$' 'control\\\\class\\\\\{4d36e96[8e]-' >"$1"
}

# without_own_copy SNAPSHOT: the snapshot without the uninstaller's copies in
# the temporary folder, each of which must be deleted at the next restart
# (an error line instead, which no comparison passes).
without_own_copy() {
  python3 "$TARNIX_SOURCE_DIR/tests/tools/without_own_copy.py" "$1" || true
}

# shared_places: a snapshot on standard input without two places the user's
# programs share, which Windows keeps: the user's Programs folder under the
# local application data and the user's Uninstall key, both made by the first
# per-user installation of a prefix.
shared_places() {
  grep -v -x -E 'dir users/[^/]*/appdata/local/programs|key hkcu\\software\\\\microsoft\\\\windows\\\\currentversion\\\\uninstall' || true
}

# run_traced OUTPUT TRACE PROGRAM [ARGS]: runs PROGRAM through the driver
# (boxes answered with OK) with Wine's trace of window creation in TRACE.
run_traced() {
  local trace=$1
  shift
  WINEDEBUG=trace+win wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$@" 2>"$trace" | tr -d '\r'
}

# no_window OUTPUT TRACE: no box, and no window the user could see: neither
# the programs' own classes nor any window made visible. (Wine's desktop
# process makes hidden windows of its own, and OLE a hidden one.)
no_window() {
  grep -q '^box:' <<<"$1" && fail "a message box was shown: $1"
  local made
  made=$(grep 'WIN_CreateWindowEx' "$2" | grep -E 'TarnixClass|TarnixUninstall|#32770|style=[0-9a-f]*[13579bdf][0-9a-f]{7} ' || true)
  [ -z "$made" ] || fail "windows were created: $made"
  grep -q 'WIN_CreateWindowEx' "$2" || fail "the trace of window creation is missing"
}
