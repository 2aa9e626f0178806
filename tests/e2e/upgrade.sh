#!/usr/bin/env bash
# A product's second version on the machine: 2.0 over 1.0 asks for no folder
# (the folder page shows the installed one), replaces the old files, and
# removes the file and the shortcut 2.0 no longer has; one uninstallation
# then leaves the machine as it was before 1.0. 2.0 -> 1.0 is refused when
# the manifest says so (exit code -6, nothing changed); 2.0 -> 2.0 repairs a
# deleted file and counts the shared library once; 2.0 with /T elsewhere
# leaves nothing in the old folder. A family of fonts whose paths fill more
# than 4 KiB stays whole through the upgrade. The settings file, only
# installed where it is missing, keeps the user's changes through every
# version and still goes with the product.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/lifecycle_prelude.bash" upgrade
# 1.0: the common files, a tool with its own shortcut, a readme and a data
# file; 2.0 drops the tool and its shortcut, adds a plugin and changes the
# readme. Both refuse to install over a newer version.
mkdir -p "$src/fonts"
python3 - "$src/TarnixSerif.ttf" "$src/fonts" <<'PY'
import sys
b = open(sys.argv[1], "rb").read()
for i in range(1, 25):  # each a face of its own, with a long file name
    face = b"Tarnix%02don" % i
    copy = b.replace(b"Tarnixtion", face).replace("Tarnixtion".encode("utf-16-be"), face.decode().encode("utf-16-be"))
    open("%s/TarnixFamily-%s-%02d.ttf" % (sys.argv[2], "x" * 210, i), "wb").write(copy)
PY
v1_files="
[[files]]
source = '$TARNIX_WIN32_DIR/record-start.exe'
name = 'tools\\tool.exe'
shortcut = { name = 'Tarnix Tool', folders = ['Tarnix Life'] }

[[files]]
test = { content = 'readme of 1.0' }
name = 'readme.txt'

[[files]]
test = { content = 'data of every version' }
name = 'data\\common.dat'

[[files]]
source = '$src/fonts/*.ttf'
options = ['font']

[[files]]
test = { content = 'default settings' }
name = 'settings.ini'
options = ['only-if-missing']

[upgrade]
allow-downgrade = false
"
v2_files="
[[files]]
test = { content = 'readme of 2.0, longer than before' }
name = 'readme.txt'

[[files]]
test = { content = 'data of every version' }
name = 'data\\common.dat'

[[files]]
source = '$src/fonts/*.ttf'
options = ['font']

[[files]]
test = { content = 'default settings' }
name = 'settings.ini'
options = ['only-if-missing']

[[files]]
test = { content = 'the new plugin' }
name = 'plugins\\plugin.dll'

[upgrade]
allow-downgrade = false
"
shared_count() {
  wine reg query "$shared" /v 'C:\windows\system32\tarnix_life_shared.dll' 2>/dev/null | tr -d '\r' | grep -o '0x[0-9a-f]*' || true
}
build_version v1 1.0 "$v1_files"
build_version v2 2.0 "$v2_files"
wine reg add "$fonts" /v "$font_entry" /d 'older-serif.ttf' /f >/dev/null
snapshot "$src/before.txt"

out=$(quiet_setup v1)
expect_line "$out" "exit: 0"
[ -f "$life/tools/tool.exe" ] || fail "1.0 was not installed"
programs=$(find "$WINEPREFIX/drive_c/users" -ipath '*/Start Menu/Programs' -type d | head -n 1)
[ -f "$programs/Tarnix Life/Tarnix Tool.lnk" ] || fail "1.0's tool shortcut"
echo "the user's settings" >"$life/settings.ini"

# A shortcut record that leads outside the Start menu and the desktop (data
# someone changed): the upgrade leaves the link it names alone, as the
# uninstaller would.
decoy=$(drive_c Decoy)
mkdir -p "$decoy" && echo 'not the product' >"$decoy/work.lnk"
python3 - "$life/uninstall.exe" "$(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe")" 'C:\Decoy' work.lnk <<'PY'
import struct, sys
path, pos, folder, name = sys.argv[1], int(sys.argv[2]), sys.argv[3].encode(), sys.argv[4].encode()
data = bytearray(open(path, "rb").read())
while pos + 8 <= len(data):
    ident, flags, length = struct.unpack_from("<HHI", data, pos)
    if ident == 4662:
        record = b"\0" + struct.pack("<H", len(folder)) + folder + struct.pack("<H", len(name)) + name
        (count,) = struct.unpack_from("<I", data, pos + 8)
        struct.pack_into("<I", data, pos + 8, count + 1)
        struct.pack_into("<I", data, pos + 4, length + len(record))
        data[pos + 8 + length:pos + 8 + length] = record
        open(path, "wb").write(data)
        sys.exit(0)
    pos += 8 + length
sys.exit("no shortcut section")
PY

# 2.0 through the wizard: the folder page shows the installed folder and no
# question about creating it comes.
own_display
cat >"$src/v2.steps" <<'STEPS'
wait 1000 Welcome
click 1
wait 1004
wait 1004 C:\Program Files\Tarnix Life
click 1
wait 1046 Ready
click 1
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$src/v2.steps" - 'C:\setup\v2\setup.exe' /L 'C:\setup\v2.log')
expect_steps "$out"
expect_line "$out" "exit: 0"
[ "$(cat "$life/readme.txt")" = 'readme of 2.0, longer than before' ] || fail "2.0 did not replace the readme"
[ -f "$life/plugins/plugin.dll" ] || fail "2.0's new file"
family=$(find "$(drive_c windows/Fonts)" -name 'TarnixFamily-*.ttf' | wc -l)
[ "$family" = 24 ] || fail "2.0 keeps $family of the 24 fonts both versions install"
[ ! -e "$life/tools" ] || fail "the file 2.0 dropped stayed: $(find "$life/tools")"
[ ! -e "$programs/Tarnix Life/Tarnix Tool.lnk" ] || fail "the shortcut 2.0 dropped stayed"
[ -f "$programs/Tarnix Life/Tarnix Life.lnk" ] || fail "the shortcut both versions have is gone"
[ "$(cat "$decoy/work.lnk")" = 'not the product' ] || fail "the upgrade removed a link outside the Start menu"
rm -r "$decoy"
[ "$(reg_value "$entry" DisplayVersion)" = 2.0 ] || fail "the entry's version after the upgrade"
[ "$(shared_count)" = 0x1 ] || fail "one product counts its shared library once: $(shared_count)"
echo "1.0 -> 2.0: passed"

# 1.0 over 2.0: refused, nothing changed.
snapshot "$src/v2.txt"
out=$(quiet_setup v1 /L 'C:\setup\down.log')
expect_line "$out" "exit: -6"
tr -d '\r' <"$(drive_c setup/down.log)" | grep -q 'upgrade: refused: version 2.0 is installed, this is 1.0$' ||
  fail "the log does not say why: $(cat "$(drive_c setup/down.log)")"
snapshot "$src/v2-after-down.txt"
diff "$src/v2.txt" "$src/v2-after-down.txt" || fail "a refused downgrade changed the machine"
echo "2.0 -> 1.0 refused: passed"

# 2.0 again repairs: a deleted file comes back, the count stays 1.
rm "$life/plugins/plugin.dll"
out=$(quiet_setup v2)
expect_line "$out" "exit: 0"
[ "$(cat "$life/plugins/plugin.dll")" = 'the new plugin' ] || fail "the repair did not restore the deleted file"
[ "$(shared_count)" = 0x1 ] || fail "a repair counted again: $(shared_count)"
[ "$(cat "$life/settings.ini")" = "the user's settings" ] || fail "the settings were written over"
echo "2.0 -> 2.0 repair: passed"

# 2.0 again with /T naming the installed folder by its short name: the same
# folder, so nothing of it goes as dropped, its uninstaller least of all.
printf '@for %%%%I in ("C:\\Program Files\\Tarnix Life") do @echo %%%%~sI\r\n' >"$(drive_c setup/short.bat)"
short=$(wine cmd /c 'C:\setup\short.bat' 2>/dev/null | tr -d '\r')
rm -f "$(drive_c setup/short.bat)"
[[ "$short" == *~* ]] || fail "no short name for the install folder: $short"
out=$(quiet_setup v2 "/T$short")
expect_line "$out" "exit: 0"
for f in uninstall.exe readme.txt data/common.dat plugins/plugin.dll; do
  [ -f "$life/$f" ] || fail "2.0 into its folder's short name took away $f"
done
[ "$(cat "$life/settings.ini")" = "the user's settings" ] || fail "the settings went with the short name"
echo "2.0 -> 2.0 with the folder's short name: passed"

# 2.0 again with /T into another folder: the files of the old folder go, and
# so do its uninstaller, which no files record names, and the folder 1.0
# made; the uninstallation below then finds nothing of it.
out=$(quiet_setup v2 '/TC:\Moved\Tarnix Life')
expect_line "$out" "exit: 0"
[ -f "$(drive_c 'Moved/Tarnix Life/readme.txt')" ] || fail "2.0 did not go into the folder /T names"
[ ! -e "$life" ] || fail "the old folder stayed: $(find "$life")"
[ "$(shared_count)" = 0x1 ] || fail "the move counted the shared library again: $(shared_count)"
echo "2.0 into another folder: the old one goes: passed"

out=$(uninstall_quietly)
expect_line "$out" "exit: 0"
snapshot "$src/after.txt"
# A quiet removal keeps a shared library that no one counts any more (the
# one allowed difference: another program may use it without counting).
grep -q '^file windows/system32/tarnix_life_shared.dll ' "$src/after.txt" || fail "the quiet removal removed the shared library"
same_machine "$src/before.txt" <(grep -v '^file windows/system32/tarnix_life_shared.dll ' "$src/after.txt") \
  "1.0 -> 2.0 -> 2.0 -> uninstall"
echo "one uninstallation removes both versions: passed"
