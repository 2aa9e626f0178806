#!/usr/bin/env bash
# scope = "user": the setup asks for no elevation, installs into the user's
# local programs folder, lists itself under HKCU and writes nothing for all
# users (the machine's hive is the same afterwards); the uninstaller follows
# and leaves the machine as it was.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
source "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_checks.bash"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix per-user
setup=$(drive_c setup)
mkdir -p "$setup"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|g" "$TARNIX_SOURCE_DIR/tests/e2e/per_user.toml.in" >"$setup/personal.toml"
build_setup "$setup/personal.toml" "$setup"
grep -a -q 'level="asInvoker"' "$setup/setup.exe" || fail "the setup's manifest asks for elevation"
grep -a -q 'requireAdministrator' "$setup/setup.exe" && fail "the setup's manifest still asks for administrator rights"
grep -a -q 'requireAdministrator' "$TARNIX_WIN32_DIR/setup.exe" || fail "the stub itself lost its level"

machine_hive() { grep -E '^(key|value) hklm' "$1" || true; }
snapshot "$setup/before.txt"
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q '/L"C:\setup\setup.log"' | tr -d '\r')
expect_line "$out" "exit: 0"
snapshot "$setup/installed.txt"
diff <(machine_hive "$setup/before.txt") <(machine_hive "$setup/installed.txt") ||
  fail "the installation for the current user wrote to the machine's registry"

home=$(find "$WINEPREFIX/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -iname public | head -n 1)
c=$(find "$home" -ipath '*/AppData/Local/Programs/Tarnix Personal' -type d | head -n 1)
[ -n "$c" ] && [ -f "$c/bin/personal.exe" ] || fail "not installed into the user's local programs folder: $(find "$home" -name personal.exe)"
# Its uninstaller removes this user's things: run elevated by an administrator
# it would look into another profile.
grep -a -q 'level="asInvoker"' "$c/uninstall.exe" || fail "the uninstaller's manifest asks for elevation"
grep -a -q 'requireAdministrator' "$c/uninstall.exe" && fail "the uninstaller's manifest asks for administrator rights"
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Personal'
uninstaller=$(reg_value "$entry" UninstallString)
[[ $uninstaller == '"'*'\AppData\Local\Programs\Tarnix Personal\uninstall.exe"' ]] || fail "the entry under HKCU: '$uninstaller'"
[ -z "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Personal' UninstallString)" ] ||
  fail "an uninstall entry for all users"
[ -n "$(find "$home" -ipath '*/Start Menu/Programs/Tarnix Personal/Personal.lnk')" ] || fail "no shortcut in the user's Start menu"
wine reg query 'HKCU\Software\Classes\.tnxme' /ve 2>/dev/null | tr -d '\r' | grep -q 'Tarnix.Personal' ||
  fail "the association is not the user's: $(wine reg query 'HKCU\Software\Classes\.tnxme' /ve 2>&1)"
reg_value 'HKCU\Environment' PATH | grep -q 'Tarnix Personal\\bin$' || fail "PATH: $(reg_value 'HKCU\Environment' PATH)"
echo "install: passed"

uninstaller=${uninstaller#\"}
uninstaller=${uninstaller%\"}
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$uninstaller" /Q | tr -d '\r')
expect_line "$out" "exit: 0"
snapshot "$setup/after.txt"
diff <(without_own_copy "$setup/before.txt" | shared_places) <(without_own_copy "$setup/after.txt" | shared_places) ||
  fail "the machine after uninstalling differs from the machine before"
echo "uninstall: passed"
