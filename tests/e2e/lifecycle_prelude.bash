# Sourced by the scenarios of a product's life on one machine (entry,
# upgrade, repair, rollback) with the name of the prefix: a fresh prefix,
# a source folder for manifests, and helpers to build versions of the
# product, install them as a user would and compare the machine.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
# Wine's menu builder mirrors shortcuts into files and keys of its own.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix "$1"
src=$TARNIX_WINE_ROOT/run/$1-src
rm -rf "$src" && mkdir -p "$src"
TARNIX_EXIT_HOOK='rm -rf "$src"'
product='Tarnix Life'
entry="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
folder_key='HKLM\Software\Tarnix Life'
shared='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
fonts='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
font_entry='Tarnixtion Serif (TrueType)'
life=$(drive_c 'Program Files/Tarnix Life')
# The SharedDLLs key exists on every Windows; a fresh Wine prefix lacks it.
wine reg add "$shared" /f >/dev/null

# A font no font table knows yet: Liberation Serif under another name.
python3 - "$src/TarnixSerif.ttf" <<'PY'
import sys
b = open("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", "rb").read()
b = b.replace(b"Liberation", b"Tarnixtion").replace("Liberation".encode("utf-16-be"), "Tarnixtion".encode("utf-16-be"))
open(sys.argv[1], "wb").write(b)
PY

# product_manifest VERSION [EXTRA_TOML]: the product's manifest head: the
# uninstall entry's details, a remembered folder with a space in its path
# (registry value and INI entry), and the files every version has: the
# program with its shortcut, a font, a shared library and a COM server.
product_manifest() {
  cat <<TOML
[product]
name = "$product"
version = "$1"
publisher = "The Tarnix authors"
url = "https://tarnix.example/life"
help-url = "https://tarnix.example/life/help"

[install-folder]
default = '#Program Files#\\Tarnix Life'
registry = { root = "HKLM", key = 'Software\\Tarnix Life', value = "InstallDir" }
ini = { file = '#Windows#\\tarnix-life.ini', section = "Life", key = "Dir" }
remember = true

[[files]]
source = "$TARNIX_WIN32_DIR/record-start.exe"
name = 'app.exe'
shortcut = { name = "Tarnix Life", folders = ["Tarnix Life"] }

[[files]]
source = "$src/TarnixSerif.ttf"
options = ["font"]

[[files]]
test = { content = "a shared library" }
name = 'tarnix_life_shared.dll'
to = "system"
options = ["shared"]

[[files]]
source = "$TARNIX_WIN32_DIR/class-server.dll"
folder = "bin"
options = ["register"]
${2:-}
TOML
}

# build_version NAME VERSION [EXTRA_TOML]: C:\setup\NAME\setup.exe.
build_version() {
  product_manifest "$2" "${3:-}" >"$src/$1.toml"
  build_setup "$src/$1.toml" "$(drive_c "setup/$1")"
}

# quiet_setup NAME [SWITCHES]: runs C:\setup\NAME\setup.exe /Q; prints the
# driver's report.
quiet_setup() {
  local name=$1
  shift
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "C:\\setup\\$name\\setup.exe" /Q "$@" | tr -d '\r'
  wineserver -w
}

# snapshot FILE: the machine with file hashes, without the setups and
# without what Wine rewrites whenever it starts its display driver.
snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" --hashes "$WINEPREFIX" \
    '^file setup/' '^dir setup(/|$)' 'control\\\\class\\\\\{4d36e96[8e]-' >"$1"
}

# uninstall_quietly: runs the entry's QuietUninstallString as Add/Remove
# Programs would and waits for the copy in the temporary folder.
uninstall_quietly() {
  local command program
  wineserver -w
  command=$(reg_value "$entry" QuietUninstallString)
  [[ $command == '"'*'" /Q' ]] || fail "QuietUninstallString is not a quoted path and /Q: $command"
  program=${command#\"}
  program=${program%%\"*}
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$program" /Q | tr -d '\r'
  wineserver -w
}

# What the uninstaller leaves on purpose: its copies in the temporary folder,
# each of which must be deleted at the next restart (an error line instead).
without_own_copy() {
  python3 "$TARNIX_SOURCE_DIR/tests/tools/without_own_copy.py" "$1" || true
}

# same_machine BEFORE AFTER WHAT: the two snapshots agree but for the
# uninstaller's own copy.
same_machine() {
  diff <(without_own_copy "$1") <(without_own_copy "$2") || fail "$3: the machine differs from the machine before"
}
