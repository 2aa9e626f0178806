#!/usr/bin/env bash
# Shortcuts read back by an independent reader (lnkinfo) and recorded in the
# shortcut section of the uninstall data.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix shortcuts
setup=$(drive_c setup)
mkdir -p "$setup"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|" "$TARNIX_SOURCE_DIR/tests/e2e/shortcuts.toml.in" >"$setup/links.toml"
build_setup "$setup/links.toml" "$setup"
out=$(harness 'C:\setup\links.exe' 6)  # yes, create the folder
expect_line "$out" "exit: 0"

# Where the shell's folders are in this prefix.
folder() {  # folder CSIDL_NAME: the Unix path of a shell folder
  local win
  win=$(wine cmd /c "echo %$1%" | tr -d '\r')
  echo "$WINEPREFIX/drive_c/${win:3}" | sed 's#\\#/#g'
}
programs="$(folder APPDATA)/Microsoft/Windows/Start Menu/Programs"
desktop=$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -name Desktop -type d | head -n 1)

check_link() {  # check_link UNIX_PATH ARGUMENTS ICON
  [ -f "$1" ] || fail "no shortcut $1"
  local info
  info=$(lnkinfo "$1" 2>&1)
  grep -q 'Local path[[:space:]]*: C:\\Links\\bin\\app.exe' <<<"$info" || fail "$1 does not point at app.exe: $info"
  grep -q 'Working directory[[:space:]]*: C:\\Links\\bin$' <<<"$info" || fail "$1 has the wrong working folder: $info"
  local args
  args=$(sed -n 's/^[[:space:]]*Command line arguments[[:space:]]*: //p' <<<"$info")
  [ "$args" = "$2" ] || fail "$1 has the arguments '$args', expected '$2'"
  if [ -n "$3" ]; then
    grep -qF "$3" <<<"$info" || fail "$1 has the wrong icon: $info"
  else
    grep -q 'Icon location' <<<"$info" && fail "$1 has an icon location: $info"
  fi
  return 0
}
check_link "$programs/Tarnix/App.lnk" '--flag C:\Links\x' 'C:\Links\app.ico'
check_link "$programs/Tarnix/Tools/App.lnk" '--flag C:\Links\x' 'C:\Links\app.ico'
check_link "$(find "$programs" -maxdepth 1 -iname startup)/App.lnk" '--flag C:\Links\x' 'C:\Links\app.ico'
check_link "$desktop/App Desktop.lnk" '--desk' ''
# The icon index is a signed 32-bit number at offset 56 of the link's header.
index=$(python3 -c 'import struct,sys; print(struct.unpack_from("<i", open(sys.argv[1], "rb").read(), 56)[0])' "$programs/Tarnix/App.lnk")
[ "$index" = 2 ] || fail "App.lnk has the icon index $index, not 2"
[ ! -e "$programs/Never.lnk" ] || fail "a shortcut for another platform was made"

listing=$(uninstall_listing "$(drive_c Links)/uninst.exe" 1024) || fail "unreadable uninstall data: $listing"
echo "$listing"
grep -A6 '^shortcuts 5$' <<<"$listing" >/dev/null || fail "expected 5 shortcut records: $listing"
grep -q '^  link 0|.*\\Programs\\Tarnix|App.lnk$' <<<"$listing" || fail "first Start-menu record"
grep -q '^  link 1|.*\\Programs\\Tarnix\\Tools|App.lnk$' <<<"$listing" || fail "nested record with depth 1"
grep -qi "^  link 0|.*\\\\Programs\\\\Startup|App.lnk\$" <<<"$listing" || fail "Startup record"
grep -q '^  link 0|.*\\Desktop|App Desktop.lnk$' <<<"$listing" || fail "desktop record"
# A name with a dot is still a link: the uninstaller removes links only.
[ -f "$programs/Tarnix/Probe 2.0.lnk" ] || fail "no Probe 2.0.lnk: $(ls "$programs/Tarnix")"
grep -q '^  link 0|.*\\Programs\\Tarnix|Probe 2.0.lnk$' <<<"$listing" || fail "no record of Probe 2.0.lnk"

# A Package with choices but no Start-menu folder whose shortcut names
# "#Group#\Sub" (no build of ours writes one): the folder lies straight below
# Programs, and the record is one the uninstaller accepts.
cat >"$setup/group.toml" <<'TOML'
[product]
name = "Group Test"
[install-folder]
default = 'C:\Group\'
[setup]
output = "group.exe"
[uninstall]
program = "uninst.exe"
entry = false
[test]
uninstaller-image-size = 1024
[[task]]
name = "extra"
description = "Something extra"
[[files]]
name = "g.txt"
shortcut = { name = "G" }
test = { content = "g", strings = { 1 = '#Group#\Sub' } }
TOML
build_setup "$setup/group.toml" "$setup"
out=$(harness 'C:\setup\group.exe' 6)
expect_line "$out" "exit: 0"
[ -f "$programs/Sub/G.lnk" ] || fail "no Sub\\G.lnk below Programs: $(ls "$programs")"
listing=$(uninstall_listing "$(drive_c Group)/uninst.exe" 1024) || fail "unreadable uninstall data: $listing"
grep -q '^  link 0|.*\\Programs\\Sub|G.lnk$' <<<"$listing" || fail "the #Group#\\Sub record: $listing"
# A shortcut that cannot be made (its path too long for a link) takes back the folders made for it, and only those: an
# empty folder that was there before stays.
mkdir -p "$programs/Kept"
long=$(printf 'L%.0s' $(seq 200))
cat >"$setup/broken.toml" <<TOML
[product]
name = "Broken Links"
[install-folder]
default = 'C:\Broken\'
[setup]
output = "broken.exe"
[uninstall]
program = "uninst.exe"
entry = false
[test]
uninstaller-image-size = 1024
[[files]]
name = "a.txt"
shortcut = { name = "A" }
test = { content = "a", strings = { 1 = 'Made\Deep', 2 = 'A$long' } }
[[files]]
name = "b.txt"
shortcut = { name = "B" }
test = { content = "b", strings = { 1 = 'Kept\New', 2 = 'B$long' } }
TOML
build_setup "$setup/broken.toml" "$setup"
out=$(harness 'C:\setup\broken.exe' 6)
expect_line "$out" "exit: 0"
[ ! -e "$programs/Made" ] || fail "the folders of a shortcut that failed stayed: $(find "$programs/Made")"
[ -d "$programs/Kept" ] && [ ! -e "$programs/Kept/New" ] || fail "Kept\\New after a failed shortcut: $(find "$programs/Kept")"
rmdir "$programs/Kept"
echo "shortcuts: passed"
