# Sourced by the uninstaller scenarios (uninstall*.sh) with the name of the
# prefix: a fresh prefix, the product's setup file C:\setup\removal.exe and
# the helpers to install, uninstall and take snapshots of the machine.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
source "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_checks.bash"
# Wine's menu builder mirrors shortcuts into files and keys of its own.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix "$1"
setup=$(drive_c setup)
c=$(drive_c Removal)
mkdir -p "$setup"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Removal'
shared='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
shared_dll='C:\windows\tarnix_removal_shared.dll'
shared_count() { wine reg query "$shared" /v "$shared_dll" 2>/dev/null | tr -d '\r' | grep -o '0x[0-9a-f]*' || true; }

# A font no font table knows yet: Liberation Serif under another name.
python3 - "$setup/TarnixSerif.ttf" <<'PY'
import sys
b = open("/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", "rb").read()
b = b.replace(b"Liberation", b"Tarnixtion").replace("Liberation".encode("utf-16-be"), "Tarnixtion".encode("utf-16-be"))
open(sys.argv[1], "wb").write(b)
PY
# The RegistryList: section 4663 naming the key the registry script writes.
list=$(python3 -c '
import struct
keys = [(0x80000001, b"Software\\TarnixRemoval")]
body = struct.pack("<I", len(keys)) + b"".join(struct.pack("<IH", r, len(p)) + p for r, p in keys)
print((struct.pack("<HHI", 4663, 0, len(body)) + body).hex())')
sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|" -e "s|@REGISTRY_LIST@|$list|" -e "s|@FONT@|$setup/TarnixSerif.ttf|" \
  "$TARNIX_SOURCE_DIR/tests/e2e/uninstall.toml.in" >"$setup/removal.toml"
pack_setup "$setup/removal.toml" "$setup/removal.exe"

install() {
  local out
  out=$(harness "$1" -)
  expect_line "$out" "exit: 0"
  wineserver -w  # the registry script's import runs on its own
}
# uninstall ANSWERS [SWITCHES]: runs UninstallString through the driver and
# waits for the copy in the temporary folder to finish.
uninstall() {
  local answers=$1 command
  shift
  wineserver -w
  command=$(reg_value "$entry" UninstallString)
  [[ $command == '"'*'"' ]] || fail "UninstallString is not a quoted path: $command"
  command=${command#\"}
  command=${command%\"}
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 "$answers" -- "$command" "$@" | tr -d '\r'
  wineserver -w
}
