#!/usr/bin/env bash
# Where kernel32 lacks SetDefaultDllDirectories (Windows 7 without its loader
# update and older), the program's folder stays in the DLL search. The setup
# and the uninstaller then take the libraries that system libraries load by
# name from the system folder first: copies planted beside them are never
# loaded, and both still work.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix library-preload
# Libraries that riched20, comctl32 and uxtheme load by name. As on Windows,
# a library found in the program's folder comes before the system's own;
# Wine would otherwise take its built-in one. (Wine's own libraries load
# version.dll and imm32.dll while the program's imports are resolved, before
# any of its code runs: those two cannot be shown here.)
planted=(usp10 msimg32 uxtheme)
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$(IFS=,; echo "${planted[*]}")=n,b"
dl=$(drive_c Downloads)
mkdir -p "$dl"

# The programs look the function up by name: under another name it is
# missing, as on those systems.
for program in setup uninstall; do
  python3 - "$TARNIX_WIN32_DIR/$program.exe" "$dl/old-$program.exe" <<'PY'
import sys
image = open(sys.argv[1], "rb").read()
name = b"SetDefaultDllDirectories"
if image.count(name) != 1:
    sys.exit("%s names %s %d times" % (sys.argv[1], name.decode(), image.count(name)))
open(sys.argv[2], "wb").write(image.replace(name, name[:-1] + b"X"))
PY
done
cat >"$dl/preload.toml" <<TOML
[product]
name = "Tarnix Preload"
[install-folder]
default = 'C:\\Preload\\'
[uninstall]
program = "uninst.exe"
[[files]]
name = "readme.txt"
test = { content = "Read me." }
TOML
"$TARNIX_HOST_DIR/tarnix-pack" build "$dl/preload.toml" -o "$dl/built" -q --stub "$dl/old-setup.exe" \
  --uninstaller "$dl/old-uninstall.exe"
mv "$dl/built/setup.exe" "$dl/setup.exe"
plant() {  # plant FOLDER: marker copies of the planted names in FOLDER
  local name
  for name in "${planted[@]}"; do cp "$TARNIX_WIN32_DIR/load-marker.dll" "$1/$name.dll"; done
}
plant "$dl"

# A quiet installation, traced: the names come from the system folder.
out=$(WINEDEBUG=+loaddll wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\Downloads\setup.exe' /Q \
  2>"$dl/trace.txt" | tr -d '\r')
expect_line "$out" "exit: 0"
[ -f "$(drive_c Preload)/readme.txt" ] || fail "nothing was installed"
[ ! -e "$dl/loaded-libraries.txt" ] || fail "the setup loaded planted libraries: $(cat "$dl/loaded-libraries.txt")"
for name in usp10 msimg32; do
  grep -qiF "Loaded L\"C:\\\\windows\\\\system32\\\\$name.dll\"" "$dl/trace.txt" ||
    fail "$name.dll was not loaded from the system folder"
done

# The wizard opens as usual.
out=$(leave_wizard 'C:\Downloads\setup.exe')
expect_steps "$out"
[ ! -e "$dl/loaded-libraries.txt" ] || fail "the wizard loaded planted libraries: $(cat "$dl/loaded-libraries.txt")"

# The uninstaller, planted beside and in the temporary folder its copy runs from.
temp=$(find "$WINEPREFIX/drive_c/users" -maxdepth 2 -iname temp -type d | head -n 1)
plant "$(drive_c Preload)"
plant "$temp"
wineserver -w
command=$(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Preload' UninstallString)
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "${command//\"/}" /Q | tr -d '\r')
expect_line "$out" "exit: 0"
wineserver -w
[ ! -e "$(drive_c Preload)/readme.txt" ] || fail "the uninstaller did not remove readme.txt"
for folder in "$(drive_c Preload)" "$temp"; do
  [ ! -e "$folder/loaded-libraries.txt" ] ||
    fail "the uninstaller loaded planted libraries: $(cat "$folder/loaded-libraries.txt")"
done
echo "library preload: passed"
