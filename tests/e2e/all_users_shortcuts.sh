#!/usr/bin/env bash
# shortcuts = "all-users": a machine installation makes its shortcuts in the
# all-users Programs, Startup and desktop folders, none in the user's; the
# uninstaller takes them and the folders made for them, and the machine is
# as before. Without the setting they are the user's, as they always were.
# An upgrade that moves them from one place to the other leaves none behind;
# the Start-menu page lists the all-users folders; Windows 98 keeps the
# user's.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
source "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_checks.bash"
# Wine's menu builder mirrors shortcuts into files and keys of its own.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix all-users-shortcuts
setup=$(drive_c setup)
mkdir -p "$setup"
manifest() {  # manifest VERSION SHORTCUTS_LINE
  cat <<TOML
[product]
name = "Tarnix Common"
version = "$1"
$2
[[files]]
source = "$TARNIX_WIN32_DIR/record-start.exe"
name = 'bin\\app.exe'
shortcut = { name = "App", folders = ["Tarnix Common", 'Tarnix Common\\Tools', "#startup#"] }
desktop = { name = "App Desktop" }
TOML
}
manifest 1.0 'shortcuts = "all-users"' >"$setup/common.toml"
manifest 1.0 '' >"$setup/own.toml"
manifest 2.0 '' >"$setup/own2.toml"
manifest 3.0 'shortcuts = "all-users"' >"$setup/common3.toml"
for m in common own own2 common3; do pack_setup "$setup/$m.toml" "$setup/$m.exe"; done

# The prefix's folders, Unix paths.
home=$(find "$WINEPREFIX/drive_c/users" -maxdepth 1 -mindepth 1 -type d ! -iname public | head -n 1)
own_programs=$(find "$home" -ipath '*/start menu/programs' -type d | head -n 1)
own_desktop=$(find "$home" -maxdepth 1 -iname desktop -type d | head -n 1)
common_programs=$(find "$WINEPREFIX/drive_c/ProgramData" -ipath '*/start menu/programs' -type d | head -n 1)
common_desktop=$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -ipath '*/public/desktop' -type d | head -n 1)
[ -d "$own_programs" ] && [ -d "$own_desktop" ] && [ -d "$common_programs" ] && [ -d "$common_desktop" ] ||
  fail "the prefix lacks a shell folder: '$own_programs' '$own_desktop' '$common_programs' '$common_desktop'"
startup() { find "$1" -maxdepth 1 -iname startup -type d | head -n 1; }
links() {  # links: every shortcut in the user's and the common folders, by place, in lower case
  wineserver -w
  {
    (cd "$own_programs" && find . -iname '*.lnk' | sed 's|^\./|own-menu/|')
    (cd "$own_desktop" && find . -iname '*.lnk' | sed 's|^\./|own-desktop/|')
    (cd "$common_programs" && find . -iname '*.lnk' | sed 's|^\./|common-menu/|')
    (cd "$common_desktop" && find . -iname '*.lnk' | sed 's|^\./|common-desktop/|')
  } | tr 'A-Z' 'a-z' | sort | tr '\n' ' '
}
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Common'
run_setup() {  # run_setup NAME: the setup quietly, as the user starts it
  local out
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "C:\\setup\\$1.exe" /Q "/L\"C:\\setup\\$1.log\"" | tr -d '\r')
  expect_line "$out" "exit: 0"
  wineserver -w
}
uninstall() {
  local command out
  command=$(reg_value "$entry" UninstallString)
  command=${command#\"}
  command=${command%\"}
  [ -n "$command" ] || fail "no uninstall entry"
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$command" /Q | tr -d '\r')
  expect_line "$out" "exit: 0"
  wineserver -w
}
# What may differ after the removal: the uninstaller's copy in the temporary
# folder (deleted at the next restart), and nothing else.
same_machine() {  # same_machine BEFORE AFTER WHAT
  diff <(without_own_copy "$1") <(without_own_copy "$2") || fail "$3: the machine differs from the machine before"
}

snapshot "$setup/before.txt"
run_setup common
want='common-desktop/app desktop.lnk common-menu/startup/app.lnk common-menu/tarnix common/app.lnk common-menu/tarnix common/tools/app.lnk '
[ "$(links)" = "$want" ] || fail "all users' shortcuts: $(links)"
[ -n "$(startup "$common_programs")" ] || fail "no common Startup folder"
uninstaller=$(find "$WINEPREFIX/drive_c" -maxdepth 3 -ipath '*/program files*/tarnix common/uninstall.exe' | head -n 1)
listing=$(uninstall_listing "$uninstaller" "$(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe")") ||
  fail "unreadable uninstall data: $listing"
grep -qi '^  link 1|C:\\ProgramData\\.*\\Programs\\Tarnix Common\\Tools|App.lnk$' <<<"$listing" ||
  fail "the record of the nested shortcut does not name the common folder: $listing"
uninstall
snapshot "$setup/after.txt"
same_machine "$setup/before.txt" "$setup/after.txt" "all users' shortcuts"
echo "all users: passed"

# A machine setup that cannot write the all-users folders (XP, a user without
# administrator rights): the shortcuts go to the user's folders, as on
# Windows 98, and the records name them there, so the uninstaller takes them
# and the folders made for them, and nothing else. The immutable attribute
# makes every write there fail, for root too; without root, or on a file
# system without the attribute, taking the write permission does.
locked=("$common_programs" "$common_desktop")
[ -z "$(startup "$common_programs")" ] || locked+=("$(startup "$common_programs")")
unlock() { chattr -i "${locked[@]}" 2>/dev/null; chmod u+w "${locked[@]}" || true; }
hook=${TARNIX_EXIT_HOOK:-}
TARNIX_EXIT_HOOK="unlock${hook:+; $hook}"
chattr +i "${locked[@]}" 2>/dev/null || chmod a-w "${locked[@]}"
touch "$common_desktop/probe.txt" 2>/dev/null && fail "the all-users desktop is still writable"
run_setup common
want='own-desktop/app desktop.lnk own-menu/startup/app.lnk own-menu/tarnix common/app.lnk own-menu/tarnix common/tools/app.lnk '
[ "$(links)" = "$want" ] || fail "all users' shortcuts where their folders cannot be written: $(links)"
if tr -d '\r' <"$setup/common.log" | grep_all ' shortcut: .*: failed$'; then fail "a shortcut failed: $(cat "$setup/common.log")"; fi
listing=$(uninstall_listing "$uninstaller" "$(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe")") ||
  fail "unreadable uninstall data: $listing"
grep -qi '^  link 1|C:\\users\\[^\\]*\\.*\\Programs\\Tarnix Common\\Tools|App.lnk$' <<<"$listing" ||
  fail "the record of the nested shortcut does not name the user's folder: $listing"
uninstall
unlock
TARNIX_EXIT_HOOK=$hook
snapshot "$setup/after-locked.txt"
same_machine "$setup/before.txt" "$setup/after-locked.txt" "shortcuts moved to the user's folders"
echo "all-users folders that cannot be written: passed"

run_setup own
want='own-desktop/app desktop.lnk own-menu/startup/app.lnk own-menu/tarnix common/app.lnk own-menu/tarnix common/tools/app.lnk '
[ "$(links)" = "$want" ] || fail "the user's shortcuts without the setting: $(links)"
echo "without the setting: passed"

# Version 2.0 keeps them the user's; 3.0 moves them to all users, and the
# user's go; one removal leaves the machine as before.
run_setup own2
[ "$(links)" = "$want" ] || fail "after the upgrade to 2.0: $(links)"
run_setup common3
want='common-desktop/app desktop.lnk common-menu/startup/app.lnk common-menu/tarnix common/app.lnk common-menu/tarnix common/tools/app.lnk '
[ "$(links)" = "$want" ] || fail "the upgrade that moves the shortcuts to all users: $(links)"
[ ! -e "$own_programs/Tarnix Common" ] || fail "the user's Start-menu folder stayed: $(find "$own_programs/Tarnix Common")"
uninstall
snapshot "$setup/after-upgrade.txt"
same_machine "$setup/before.txt" "$setup/after-upgrade.txt" "upgrade to all users' shortcuts"
# And back: 2.0 without the setting over 1.0 with it.
run_setup common
run_setup own2
want='own-desktop/app desktop.lnk own-menu/startup/app.lnk own-menu/tarnix common/app.lnk own-menu/tarnix common/tools/app.lnk '
[ "$(links)" = "$want" ] || fail "the upgrade that moves the shortcuts back to the user: $(links)"
[ ! -e "$common_programs/Tarnix Common" ] || fail "the all-users Start-menu folder stayed: $(find "$common_programs/Tarnix Common")"
uninstall
snapshot "$setup/after-back.txt"
same_machine "$setup/before.txt" "$setup/after-back.txt" "upgrade back to the user's shortcuts"
echo "upgrade: passed"

# The Start-menu page lists the folders of the Programs folder the shortcuts
# go to: a folder only all users have is there to pick, and the shortcut
# goes into it. Screenshot: build/host/screenshots/all-users-shortcuts/.
shots="$TARNIX_HOST_DIR/screenshots/all-users-shortcuts"
rm -rf "$shots"
own_display
cat >"$setup/pick.toml" <<TOML
[product]
name = "Tarnix Common"
shortcuts = "all-users"
[setup]
pages = ["welcome", "folder", "start-menu", "ready", "progress", "finish"]
[start-menu]
folder = "Tarnix Common"
[[files]]
source = "$TARNIX_WIN32_DIR/record-start.exe"
name = 'bin\\app.exe'
shortcut = { name = "App" }
TOML
pack_setup "$setup/pick.toml" "$setup/pick.exe"
mkdir -p "$common_programs/AAA Common Only" "$own_programs/AAA User Only"
printf 'kept' >"$common_programs/AAA Common Only/keep.txt"
cat >"$setup/pick.steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
click 1
box 6 does not exist
wait 1025
text 1025 Tarnix Common
shot start-menu
select 1026 0
text 1025 AAA Common Only
click 1
wait 1046 Ready
click 1
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/pick.steps" "$shots" 'C:\setup\pick.exe')
echo "$out"
expect_steps "$out"
expect_line "$out" "exit: 0"
[ "$(links)" = 'common-menu/aaa common only/app.lnk ' ] || fail "the picked folder: $(links)"
uninstall
[ "$(links)" = '' ] && [ -f "$common_programs/AAA Common Only/keep.txt" ] || fail "after removing: $(links)"
rm -r "$common_programs/AAA Common Only" "$own_programs/AAA User Only"
echo "start-menu page: passed"

# Windows 98 runs the setup as the user who uses the program: the setting
# changes nothing there.
set_windows_version win98
run_setup common
want='own-desktop/app desktop.lnk own-menu/startup/app.lnk own-menu/tarnix common/app.lnk own-menu/tarnix common/tools/app.lnk '
[ "$(links)" = "$want" ] || fail "the setting on Windows 98: $(links)"
echo "windows 98: passed"
