#!/usr/bin/env bash
# A whole installation through the harness: files, folders, attributes,
# volumes, the uninstall data and the registry and INI entries.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix basic-install
dir=$(drive_c setup)
mkdir -p "$dir"
pack_setup "$TARNIX_SOURCE_DIR/tests/e2e/basic_install.toml" "$dir/setup.exe"
[ -f "$dir/setup.D01" ] && [ -f "$dir/setup.D02" ] || fail "the volumes were not written"

out=$(harness 'C:\setup\setup.exe' -)
echo "$out"
expect_line "$out" "exit: 0"
expect_line "$out" "result: 0 restart: 0"

c=$(drive_c Basic)
[ "$(cat "$c/readme.txt")" = "$(printf 'Read me first.\r\n')" ] || fail "readme.txt"
[ "$(stat -c %s "$c/bin/tool.dat")" = 40000 ] || fail "bin/tool.dat"
[ -f "$c/bin/deep/empty.txt" ] && [ ! -s "$c/bin/deep/empty.txt" ] || fail "empty.txt"
[ -d "$c/data" ] || fail "the folder item"
[ "$(cat "$c/flat.txt")" = flat ] || fail "destination 4 keeps only the name"
[ "$(cat "$c/custom/custom.txt")" = custom ] || fail "destination 8"
[ "$(cat "$(drive_c windows)/tarnix_win.txt")" = "windows folder" ] || fail "destination 1"
[ "$(cat "$(drive_c windows/system32)/tarnix_shared.dll")" = shared ] || fail "destination 2"
docs=$(find "$WINEPREFIX/drive_c/users" -path '*/doc.txt' | head -n 1)
[ -n "$docs" ] && [ "$(cat "$docs")" = "my documents" ] || fail "destination 9"
appdata=$(find "$WINEPREFIX/drive_c/users" -path '*/tarnix/app.txt' | head -n 1)
[ -n "$appdata" ] || fail "destination 10"
[ ! -e "$c/never.txt" ] || fail "an item for another platform was installed"
ls "$c" | grep_all '\$\$' && fail "a temporary file was left behind"

# File times and the read-only bit, as Windows sees them.
attrs=$(wine cmd /c 'attrib C:\Basic\locked\ro.txt' | tr -d '\r')
[ "${attrs:5:1}" = R ] || fail "ro.txt is not read-only: $attrs"
attrs=$(wine cmd /c 'attrib C:\Basic\readme.txt' | tr -d '\r')
[ "${attrs:5:1}" = " " ] || fail "readme.txt is read-only: $attrs"
[ "$(date -u -r "$c/dated.txt" +%Y-%m-%d)" = 2000-01-01 ] || fail "dated.txt has the wrong time: $(date -u -r "$c/dated.txt")"

# The uninstall data: image, the uninstaller item's own section, then ours.
# The profile folders' names differ between Wine versions, so they are
# compared as DOCS and APPDATA. The folders made are every one the setup
# made, in the order it made them.
listing=$(uninstall_listing "$c/uninst.exe" 3000) || fail "unreadable uninstall data: $listing"
listing=$(sed -E 's#^  file C:\\users\\[^\\]*\\(My )?Documents\\docs\|#  file DOCS|#; s#^  file C:\\users\\[^\\]*\\(AppData\\Roaming|Application Data)\\tarnix\|#  file APPDATA|#;
  s#^  made C:\\users\\[^\\]*\\(My )?Documents\\docs$#  made DOCS#;
  s#^  made C:\\users\\[^\\]*\\(AppData\\Roaming|Application Data)\\tarnix$#  made APPDATA#' <<<"$listing")
expected='section 4660 flags 0 length 32
place C:\Basic\|C:\Basic\uninst.exe
files 12
  file .\data||0
  file .|readme.txt|0
  file .\bin|tool.dat|0
  file .\bin\deep|empty.txt|0
  file .|dated.txt|0
  file .\locked|ro.txt|0
  file .|flat.txt|0
  file C:\windows|tarnix_win.txt|0
  file C:\windows\system32|tarnix_shared.dll|0
  file .\custom|custom.txt|0
  file DOCS|doc.txt|0
  file APPDATA|app.txt|0
section 4670 flags 0 length 69
made 8
  made C:\Basic
  made C:\Basic\data
  made C:\Basic\bin
  made C:\Basic\bin\deep
  made C:\Basic\locked
  made C:\Basic\custom
  made DOCS
  made APPDATA
section 4663 flags 0 length 4
section 32639 flags 2 length 0'
[ "$listing" = "$expected" ] || { diff <(echo "$expected") <(echo "$listing") || true; fail "the uninstall data differs"; }

# Registry and INI entries.
wineserver -w
[ "$(reg_value 'HKCU\Software\Tarnix Basic' Folder)" = 'C:\Basic' ] || fail "install folder value"
[ "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Basic' UninstallString)" = '"C:\Basic\uninst.exe"' ] || fail "UninstallString"
[ "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Basic' DisplayName)" = 'Tarnix Basic' ] || fail "DisplayName"
grep -q '^Dir=C:\\Basic' "$(drive_c basic.ini)" || fail "INI entry"
echo "basic install: passed"

# A second installation that extends the uninstall data keeps the complete
# uninstall data and extends it: a second files section, no second copy of
# the uninstaller item's data, one complete end marker at the end.
sed 's/^extend = false$/extend = true/' "$TARNIX_SOURCE_DIR/tests/e2e/basic_install.toml" >"$dir/again.toml"
pack_setup "$dir/again.toml" "$dir/again.exe"
out=$(harness 'C:\setup\again.exe' -)
expect_line "$out" "exit: 0"
listing=$(uninstall_listing "$c/uninst.exe" 3000) || fail "unreadable extended uninstall data: $listing"
[ "$(grep -c '^section 4660' <<<"$listing")" = 1 ] || fail "the uninstaller item was written again"
[ "$(grep -c '^files 12$' <<<"$listing")" = 2 ] || fail "expected two files sections: $listing"
[ "$(grep -c '^place ' <<<"$listing")" = 2 ] || fail "expected a place before each files section: $listing"
[ "$(grep -c '^section 32639' <<<"$listing")" = 1 ] || fail "expected one end marker: $listing"
[ "$(tail -n 1 <<<"$listing")" = "section 32639 flags 2 length 0" ] || fail "the file does not end complete"

# An existing uninstall data file that is not complete is replaced by a
# fresh uninstaller: its data is not extended, and the path stays usable.
python3 - "$c/uninst.exe" <<'PY'
import sys
p = sys.argv[1]
b = bytearray(open(p, "rb").read())
b[-6] = 0  # the end marker's flags
open(p, "wb").write(b)
PY
out=$(harness 'C:\setup\again.exe' -)
expect_line "$out" "exit: 0"
listing=$(uninstall_listing "$c/uninst.exe" 3000) || fail "unreadable uninstall data: $listing"
[ "$(grep -c '^files 12$' <<<"$listing")" = 1 ] || fail "an incomplete file was extended: $listing"
[ "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Basic' UninstallString)" = '"C:\Basic\uninst.exe"' ] || fail "UninstallString after replacing"
echo "uninstall data extended and replaced: passed"

# An uninstaller item in a Package without an uninstaller image is passed
# over: no uninstall data, no uninstall entry, the rest installs.
sed -e 's/^uninstaller-image-size = 3000$/uninstaller-image-size = 0/' -e 's/Tarnix Basic/Tarnix No Image/g' -e 's/basic.ini/noimage.ini/' \
  -e "s/^default = .*/default = 'C:\\\\NoImage\\\\'/" "$TARNIX_SOURCE_DIR/tests/e2e/basic_install.toml" >"$dir/noimage.toml"
pack_setup "$dir/noimage.toml" "$dir/noimage.exe"
out=$(harness 'C:\setup\noimage.exe' -)
expect_line "$out" "exit: 0"
expect_line "$out" "outcome: uninst.exe 0"
[ -f "$(drive_c NoImage)/readme.txt" ] || fail "the other items were not installed"
[ ! -e "$(drive_c NoImage)/uninst.exe" ] || fail "an uninstaller without image was written"
wineserver -w
[ -z "$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix No Image' UninstallString)" ] ||
  fail "an uninstall entry points at no uninstaller"
echo "uninstaller item without image: passed"
