#!/usr/bin/env bash
# The uninstaller removes only the folders the installation made. An install
# folder that was there before (empty, made by the user), and a subfolder of
# it that was there too, stay after the product is removed; the folders the
# setup made go, the levels above the install folder included, but not the
# one above them that was there. After an upgrade (or a second installation
# that extends the data) a folder the first installation made still goes, and
# an upgrade that drops a file leaves the user's folder that held it.
# Data of an older build, which does not record its folders, removes the
# empty install folder as before, and so does the upgrade of such data.
# Each case compares the machine before and after: the only difference
# allowed is the uninstaller's copy in the temporary folder, which goes at
# the next restart.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
source "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_checks.bash"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix kept-folders
src=$(drive_c setup)
mkdir -p "$src"
# The SharedDLLs key exists on every Windows; a fresh Wine prefix lacks it.
wine reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' /f >/dev/null

# version NAME VERSION EXTEND FILE...: C:\setup\NAME\setup.exe, with the
# folder items of $CREATE ('data' when unset) and the files (name=content).
version() {
  local name=$1 number=$2 extend=$3 f
  shift 3
  {
    cat <<TOML
[product]
name = "${PRODUCT-Tarnix Kept}"
version = "$number"

[install-folder]
default = 'C:\\Kept\\Made'
create = ${CREATE-"['data']"}

[uninstall]
program = "uninst.exe"
extend = $extend

[test]
empty-texts = ["messages.6"]
TOML
    for f in "$@"; do
      printf "\n[[files]]\nname = '%s'\ntest = { content = '%s' }\n" "${f%%=*}" "${f#*=}"
    done
  } >"$src/$name.toml"
  build_setup "$src/$name.toml" "$src/$name"
}
version v1 1.0 false 'readme.txt=1.0' 'sub\one.txt=one'
version v2 2.0 false 'readme.txt=2.0, longer' 'sub\one.txt=one' 'more\two.txt=two'
version x1 1.0 true 'readme.txt=1.0' 'sub\one.txt=one'
version x2 2.0 true 'readme.txt=2.0, longer' 'more\two.txt=two'
# Older data keeps a folder item that the upgrade found and the folders above
# the install folder (as before): these have no folder item, and the cases
# install one level deep.
CREATE='[]' version o1 1.0 false 'readme.txt=1.0' 'sub\one.txt=one'
CREATE='[]' version o2 2.0 false 'readme.txt=2.0, longer' 'more\two.txt=two'
CREATE='[]' version ox1 1.0 true 'readme.txt=1.0' 'sub\one.txt=one'
CREATE='[]' version ox2 2.0 true 'readme.txt=2.0, longer' 'more\two.txt=two'
# Another product that extends the data: it does not take over the first one.
CREATE='[]' PRODUCT='Tarnix Kept Extra' version ex1 1.0 true 'extra.txt=extra'

setup() {  # setup NAME [SWITCHES]
  local name=$1 out
  shift
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- "C:\\setup\\$name\\setup.exe" /Q "$@" | tr -d '\r')
  wineserver -w
  expect_line "$out" "exit: 0"
}
uninstall() {  # uninstall FOLDER (as a Windows path)
  local out
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 60000 - -- "$1\\uninst.exe" /Q | tr -d '\r')
  wineserver -w
  expect_line "$out" "exit: 0"
}
# older_data FOLDER: the uninstall data as an older build writes it: without
# the record of the folders made (its section gets an id no one reads).
older_data() {
  python3 - "$(drive_c "${1#C:\\}" | tr '\\' /)/uninst.exe" "$(stat -c %s "$TARNIX_WIN32_DIR/uninstall.exe")" <<'PY'
import struct, sys
path, pos = sys.argv[1], int(sys.argv[2])
data = bytearray(open(path, "rb").read())
found = 0
while pos + 8 <= len(data):
    ident, flags, length = struct.unpack_from("<HHI", data, pos)
    if ident == 4665:
        struct.pack_into("<H", data, pos, 4699)
        found += 1
    pos += 8 + length
if not found:
    sys.exit("no section of the folders made")
open(path, "wb").write(data)
PY
}

# Each case: the folders there before (relative to C:), the installations
# (setup names, the first with /T when a folder is given), the folder, and
# whether the data is made older after the first installation.
check() {  # check WHAT "MKDIRS" "SETUPS" FOLDER [older]
  local what=$1 dirs=$2 setups=$3 folder=$4 older=${5:-} d s first=1
  for d in $dirs; do mkdir -p "$(drive_c "$d")"; done
  snapshot "$src/before.txt"
  for s in $setups; do
    if [ "$first" = 1 ] && [ "$folder" != 'C:\Kept\Made' ]; then setup "$s" "/T$folder"; else setup "$s"; fi
    [ "$first" = 1 ] && [ -n "$older" ] && older_data "$folder"
    first=0
  done
  [ -f "$(drive_c "${folder#C:\\}" | tr '\\' /)/readme.txt" ] || fail "$what: not installed"
  uninstall "$folder"
  snapshot "$src/after.txt"
  diff <(without_own_copy "$src/before.txt") <(without_own_copy "$src/after.txt") ||
    fail "$what: the machine differs from the machine before"
  for d in $dirs; do rm -r "$(drive_c "${d%%/*}")"; done
  echo "$what: passed"
}

check "an empty folder of the user's, with an empty subfolder" "Tools/sub" v1 'C:\Tools'
check "a folder the setup made, two levels above a folder that was there" "A" v1 'C:\A\B\C'
check "the default folder, made" "" v1 'C:\Kept\Made'
check "1.0 then 2.0 into the folder 1.0 made" "" "v1 v2" 'C:\Kept\Made'
check "1.0 then 2.0 into a folder of the user's" "Tools/sub" "v1 v2" 'C:\Tools'
# A 2.0 without the file in the user's subfolder removes the file, not the folder.
check "1.0 then a 2.0 that drops a file, into a folder of the user's" "Tools/sub" "v1 o2" 'C:\Tools'
check "1.0 then 2.0 extending the data, into the folder 1.0 made" "" "x1 x2" 'C:\Kept\Made'
check "1.0 then 2.0 extending the data, into a folder of the user's" "Tools/sub" "x1 x2" 'C:\Tools'
check "older data, 1.0 then 2.0 into the folder 1.0 made" "" "o1 o2" 'C:\Older' older
check "older data, 1.0 then 2.0 extending it, into the folder 1.0 made" "" "ox1 ox2" 'C:\Older' older

# Older data removes an empty install folder left empty, as before.
mkdir -p "$(drive_c Tools)"
setup v1 '/TC:\Tools'
older_data 'C:\Tools'
uninstall 'C:\Tools'
[ ! -e "$(drive_c Tools)" ] || fail "older data: the empty install folder stayed: $(find "$(drive_c Tools)")"
echo "older data removes the empty install folder: passed"

# Older data that another product's installation extends: the record of the
# folders that one made says nothing of those the older installation made.
setup ox1 '/TC:\Older'
older_data 'C:\Older'
setup ex1 '/TC:\Older'
uninstall 'C:\Older'
[ ! -e "$(drive_c Older)" ] || fail "older data extended by another product: the folders it made stayed: $(find "$(drive_c Older)")"
# The other product's entry started the same uninstaller: it goes with it.
if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Kept Extra' >/dev/null 2>&1; then
  fail "the uninstall entry of the product that extended the data stayed"
fi
echo "older data extended by another product removes the folders it made: passed"

# Another product's installation that extends the data, then moved into a
# folder of its own: the old data is shared, and the run cannot tell its
# records from the first product's. It leaves the old folder to the old
# data's uninstaller: the first product keeps its files and its uninstaller,
# and the two removals leave the machine as before.
snapshot "$src/before.txt"
setup x1
setup ex1 '/TC:\Kept\Made'
setup ex1 '/TC:\Moved'
for f in readme.txt 'sub/one.txt' uninst.exe; do
  [ -f "$(drive_c "Kept/Made/$f")" ] || fail "another product moved out of the shared folder took away $f"
done
[ -f "$(drive_c Moved/extra.txt)" ] || fail "the moved product is not in its new folder"
uninstall 'C:\Moved'
uninstall 'C:\Kept\Made'
snapshot "$src/after.txt"
diff <(without_own_copy "$src/before.txt") <(without_own_copy "$src/after.txt") ||
  fail "a product moved out of shared data: the machine differs from the machine before"
echo "another product moved out of shared data leaves the first one whole: passed"
