#!/usr/bin/env bash
# Fonts, SharedDLLs counts, a .reg file, COM servers registered at once and,
# when in use, through a RunOnce entry that the next start carries out.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix components
setup=$(drive_c setup)
c=$(drive_c Comp)
mkdir -p "$setup" "$c/busy"
sed "s|@WIN32@|$TARNIX_WIN32_DIR|" "$TARNIX_SOURCE_DIR/tests/e2e/components.toml.in" >"$setup/comp.toml"
build_setup "$setup/comp.toml" "$setup"
shared='HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
runonce='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'

wait_for() {  # wait_for DESCRIPTION COMMAND...: up to 20 s
  local what=$1
  shift
  for _ in $(seq 1 100); do "$@" && return 0; sleep 0.2; done
  fail "$what"
}

# The first run: without a SharedDLLs key (every Windows has one; a fresh
# Wine prefix has not) the key is made and the file counted. Two RunOnce
# names are taken already; the server in use gets the next free one.
wine reg delete "$shared" /f >/dev/null 2>&1 || true
wine reg add "$runonce" /v VorlLaunch000 /d 'cmd /c exit' /f >/dev/null
wine reg add "$runonce" /v VorlLaunch001 /d 'cmd /c exit' /f >/dev/null
printf 'an older server' >"$c/busy/server2.dll"
rm -f "$setup/stop" "$c/busy/ready"
wine "$TARNIX_WIN32_DIR/file-locker.exe" 'C:\Comp\busy\server2.dll' 'C:\Comp\busy\ready' 'C:\setup\stop' &
locker=$!
wait_for "the locker did not start" test -f "$c/busy/ready"
out=$(harness 'C:\setup\comp.exe' -)
echo "$out"
expect_line "$out" "exit: -2"
expect_line "$out" "outcome: LiberationSerif-Regular.ttf 25"
expect_line "$out" "outcome: server.dll 25"
expect_line "$out" "outcome: busy\\server2.dll 500"

font=$(reg_value 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' 'Liberation Serif (TrueType)' || true)
[ -z "$font" ] && font=$(wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' /v 'Liberation Serif (TrueType)' | tr -d '\r' | grep -o 'LiberationSerif-Regular.ttf' || true)
[ "$font" = "LiberationSerif-Regular.ttf" ] || fail "no font entry: '$font'"
[ -f "$(drive_c windows/Fonts)/LiberationSerif-Regular.ttf" ] || fail "the font file is not in the Fonts folder"
[ "$(wine reg query "$shared" /v 'C:\windows\tarnix_shared.dll' | tr -d '\r' | grep -o '0x[0-9a-f]*')" = 0x1 ] ||
  fail "the shared file was not counted without a SharedDLLs key"
[ -f "$c/server.dll.registered" ] || fail "DllRegisterServer was not called"
wait_for "the .reg file was not imported" bash -c "wine reg query 'HKCU\\Software\\TarnixReg' /v Imported 2>/dev/null | grep -q yes"
entry=$(wine reg query "$runonce" /v VorlLaunch002 | tr -d '\r' || true)
grep -qiF 'regsvr32.exe" /s "C:\Comp\busy\server2.dll"' <<<"$entry" || fail "no RunOnce entry VorlLaunch002: $entry"
[ ! -f "$c/busy/server2.dll.registered" ] || fail "the server in use was registered before the restart"
touch "$setup/stop"
wait "$locker" || true

# The next start of Windows replaces the server and registers it.
wine wineboot -r >/dev/null 2>&1 || true  # its exit code says nothing about the moves
wineserver -w
wait_for "the server in use was not registered after the restart" test -f "$c/busy/server2.dll.registered"
cmp -s "$c/busy/server2.dll" "$TARNIX_WIN32_DIR/mark-server.dll" || fail "server2.dll was not replaced"

# Counted again from nothing, the count goes to 1 and then 2.
wine reg delete "$shared" /v 'C:\windows\tarnix_shared.dll' /f >/dev/null
for expected in 0x1 0x2; do
  out=$(harness 'C:\setup\comp.exe' -)
  expect_line "$out" "exit: 0"
  count=$(reg_value "$shared" 'C:\windows\tarnix_shared.dll')
  [ "$count" = "REG_DWORD    $expected" ] || [ "$count" = "$expected" ] || count=$(wine reg query "$shared" /v 'C:\windows\tarnix_shared.dll' | tr -d '\r' | grep -o '0x[0-9a-f]*')
  [ "$count" = "$expected" ] || fail "SharedDLLs count is '$count', expected $expected"
done
expect_line "$out" "outcome: LiberationSerif-Regular.ttf 23"

# A registry script whose command, with regedit's full path, is longer than
# a path: it is still imported, and before the setup ends (regedit's exit
# code in the log).
long="C:\\Long\\$(printf 'a%.0s' $(seq 110))\\$(printf 'b%.0s' $(seq 110))\\"
cat >"$setup/long.toml" <<TOML
[product]
name = "Tarnix Long"
[install-folder]
default = '$long'
[uninstall]
enabled = false
[[language]]
texts.messages = { 0 = "Long Setup" }
[test]
empty-texts = ["messages.6"]
[[files]]
name = "long.reg"
options = ["register"]
test = { content = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\\\Software\\\\TarnixLongReg]\r\n\"Imported\"=\"yes\"\r\n" }
TOML
pack_setup "$setup/long.toml" "$setup/long.exe"
out=$(harness 'C:\setup\long.exe' -)
expect_line "$out" "exit: 0"
expect_line "$out" "outcome: long.reg 25"
imported() { wine reg query 'HKCU\Software\TarnixLongReg' /v Imported 2>/dev/null | grep_all yes; }
imported || fail "the .reg file at a long path was not imported when the setup ended"
wine reg delete 'HKCU\Software\TarnixLongReg' /f >/dev/null
out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\long.exe' /Q /L'C:\setup\long.log' | tr -d '\r')
expect_line "$out" "exit: 0"
imported || fail "the quiet setup ended before the import"
tr -d '\r' <"$setup/long.log" | grep_all 'long\.reg": regedit exit code 0' || fail "the import's log: $(cat "$setup/long.log")"
echo "components: passed"
