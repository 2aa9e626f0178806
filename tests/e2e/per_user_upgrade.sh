#!/usr/bin/env bash
# A second version of a product installed for the current user finds the
# first under HKCU: it removes the file the new version dropped, and one
# uninstallation leaves the machine as it was (the values and the PATH entry
# both versions wrote too). An all-users entry of the same
# name (HKLM) is another installation: its folder is not taken over.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
source "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_checks.bash"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix per-user-upgrade
setup=$(drive_c setup)
mkdir -p "$setup/v1" "$setup/v2"
manifest() {  # manifest VERSION EXTRA_TOML
  cat <<TOML
[product]
name = "Tarnix Own"
version = "$1"
scope = "user"

[[files]]
test = { content = "kept by every version" }
name = 'common.txt'

[[registry]]
root = "HKCU"
key = 'Software\\Tarnix Own'
name = "Version"
value = "$1"

[[environment]]
name = "PATH"
append = '#InstallDir#'
$2
TOML
}
manifest 1.0 "
[[files]]
test = { content = 'only in 1.0' }
name = 'old\\only1.txt'
" >"$setup/v1.toml"
manifest 2.0 "" >"$setup/v2.toml"
build_setup "$setup/v1.toml" "$setup/v1"
build_setup "$setup/v2.toml" "$setup/v2"

# An all-users installation of the same product elsewhere (its entry only).
machine_entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Own'
wine reg add "$machine_entry" /v UninstallString /d '"C:\Machine Own\uninstall.exe"' /f >/dev/null
wine reg add "$machine_entry" /v InstallLocation /d 'C:\Machine Own' /f >/dev/null
wine reg add "$machine_entry" /v DisplayVersion /d '0.9' /f >/dev/null
snapshot "$setup/before.txt"

run_setup() {  # run_setup NAME
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "C:\\setup\\$1\\setup.exe" /Q "/L\"C:\\setup\\$1.log\"" |
    tr -d '\r'
  wineserver -w
}
out=$(run_setup v1)
expect_line "$out" "exit: 0"
[ ! -e "$(drive_c 'Machine Own')" ] || fail "the per-user setup installed into the all-users installation's folder"
home=$(find "$WINEPREFIX/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -iname public | head -n 1)
own=$(find "$home" -ipath '*/AppData/Local/Programs/Tarnix Own' -type d | head -n 1)
[ -n "$own" ] && [ -f "$own/old/only1.txt" ] || fail "1.0 is not in the user's programs folder"
echo "beside an all-users installation: passed"

out=$(run_setup v2)
expect_line "$out" "exit: 0"
tr -d '\r' <"$setup/v2.log" | grep -q 'upgrade: installed in .*Tarnix Own\\, version 1.0$' ||
  fail "2.0 did not find the installed 1.0: $(cat "$setup/v2.log")"
[ -f "$own/common.txt" ] || fail "2.0's file"
[ ! -e "$own/old" ] || fail "the file 2.0 dropped stayed: $(find "$own/old")"
echo "1.0 -> 2.0 for the current user: passed"

entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Own'
uninstaller=$(reg_value "$entry" UninstallString)
uninstaller=${uninstaller#\"}
uninstaller=${uninstaller%\"}
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$uninstaller" /Q | tr -d '\r')
expect_line "$out" "exit: 0"
snapshot "$setup/after.txt"
diff <(without_own_copy "$setup/before.txt" | shared_places) <(without_own_copy "$setup/after.txt" | shared_places) ||
  fail "the machine after uninstalling differs from the machine before"
[ "$(reg_value "$machine_entry" InstallLocation)" = 'C:\Machine Own' ] || fail "the all-users entry changed"
echo "uninstall: passed"
