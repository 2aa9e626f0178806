#!/usr/bin/env bash
# setup.exe from start to exit: without a Package, with one cut short, with
# a complete one, and while another setup is running.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix start-and-load
driver="$TARNIX_WIN32_DIR/test-driver.exe"
dir=$(drive_c setup)
mkdir -p "$dir"

run_setup() {  # run_setup EXE ANSWERS [ARGS]: prints the driver's report
  local exe=$1 answers=$2
  shift 2
  wine "$driver" run 60000 "$answers" -- "C:\\setup\\$exe" "$@" | tr -d '\r'
}

# No Package at all: −1 and nothing shown.
cp "$TARNIX_WIN32_DIR/setup.exe" "$dir/nopackage.exe"
out=$(run_setup nopackage.exe -)
expect_line "$out" "exit: -1"
grep -q '^box:' <<<"$out" && fail "a setup without Package showed a box: $out"

# Cut 10 bytes short of its file data: the incomplete-data notice, then −1.
pack_setup "$TARNIX_SOURCE_DIR/tests/e2e/sample.toml" "$dir/sample.exe"
head -c -10 "$dir/sample.exe" >"$dir/cut.exe"
out=$(run_setup cut.exe 1)
expect_line "$out" "box: Tarnix Sample Setup|The setup file is incomplete. Please download it again."
expect_line "$out" "exit: -1"

# A hostile build whose item leads out of the install folder: refused at
# loading with a message that names it, −1, and nothing written anywhere.
cat >"$dir/hostile.toml" <<'TOML'
[product]
name = "Tarnix Hostile"
[install-folder]
default = 'C:\Hostile'
[[language]]
texts.messages = { 0 = "Tarnix Hostile Setup" }
[uninstall]
enabled = false
[[files]]
name = "readme.txt"
test = { content = "readme" }
[[files]]
name = "evil.txt"
test = { content = "outside", strings = { 0 = '..\..\evil.txt' } }
TOML
pack_setup "$dir/hostile.toml" "$dir/hostile.exe"
out=$(run_setup hostile.exe 1)
expect_line "$out" 'box: Tarnix Hostile Setup|This setup is damaged: it names "..\..\evil.txt", which is not a valid file or folder name. Nothing was installed.'
expect_line "$out" "exit: -1"
[ ! -e "$(drive_c Hostile)" ] && [ ! -e "$(drive_c evil.txt)" ] && [ ! -e "$WINEPREFIX/evil.txt" ] ||
  fail "the hostile setup wrote its files"

# Complete: the wizard; leaving it at its first page ends the run with 0.
out=$(leave_wizard 'C:\setup\sample.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"

# The same Package named with /S from a setup without one.
out=$(leave_wizard 'C:\setup\nopackage.exe' /S 'C:\setup\sample.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"

# Another setup is running: exit 0 at once, and its window comes to the front.
rm -f "$dir/ready" "$dir/stop"
wine "$driver" hold 60000 'C:\setup\ready' 'C:\setup\stop' >"$dir/hold.log" 2>&1 &
holder=$!
for _ in $(seq 1 300); do [ -f "$dir/ready" ] && break; sleep 0.1; done
[ -f "$dir/ready" ] || fail "the holding window did not appear"
out=$(run_setup sample.exe -)
expect_line "$out" "exit: 0"
touch "$dir/stop"
wait "$holder"
hold=$(tr -d '\r' <"$dir/hold.log")
expect_line "$hold" "front before: no"
expect_line "$hold" "front: yes"
echo "start and load: all cases passed"
