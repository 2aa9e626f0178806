#!/usr/bin/env bash
# The uninstaller, started from UninstallString after an installation through
# the harness: the machine afterwards is the machine before. Then the same
# with a shared library that others count, a file the user added, two
# installations into one folder, and in quiet mode.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/uninstall_prelude.bash" uninstall

# The SharedDLLs key exists, so the installation counts.
wine reg add "$shared" /f >/dev/null
snapshot "$setup/before.txt"
install 'C:\setup\removal.exe'
[ -f "$c/bin/class-server.dll" ] || fail "nothing was installed"
wine reg query 'HKCR\CLSID\{7A1C2E4B-3D5F-4A60-9B8C-1D2E3F405162}\InprocServer32' >/dev/null 2>&1 ||
  fail "the COM server did not register"
wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' /v 'Tarnixtion Serif (TrueType)' >/dev/null 2>&1 ||
  fail "the font has no entry"
wine reg query 'HKCU\Software\TarnixRemoval\Settings' /v Imported >/dev/null 2>&1 || fail "the registry script was not imported"
[ -n "$(find "$WINEPREFIX/drive_c/users" -iname 'Readme.lnk' -path '*Tools*')" ] || fail "no shortcut"
[ "$(shared_count)" = 0x1 ] || fail "the shared library was not counted: $(shared_count)"
out=$(uninstall 6,1)
echo "$out"
expect_line "$out" "box: Tarnix Removal|Remove Tarnix Removal and all of its components?"
expect_line "$out" "box: Tarnix Removal|Tarnix Removal was removed from your computer."
expect_line "$out" "exit: 0"
snapshot "$setup/after.txt"
grep -q -E '^file users/[^/]*/temp/tun[0-9a-f]*\.exe ' "$setup/after.txt" || fail "the copy in the temporary folder is missing"
diff <(without_own_copy "$setup/before.txt") <(without_own_copy "$setup/after.txt") ||
  fail "the machine after uninstalling differs from the machine before"
echo "uninstall: passed"

# Cancelled at the question: nothing changes.
install 'C:\setup\removal.exe'
snapshot "$setup/installed.txt"
out=$(uninstall 7)
expect_line "$out" "exit: 2"
snapshot "$setup/kept.txt"
diff "$setup/installed.txt" "$setup/kept.txt" || fail "a cancelled uninstallation changed the machine"
echo "cancel: passed"

# Quiet: no window, the exit code. A shared library that two other
# products count stays, with its count back at 2.
out=$(run_traced "$setup/trace.txt" "$(reg_value "$entry" UninstallString)" /Q)
wineserver -w
expect_line "$out" "exit: 0"
no_window "$out" "$setup/trace.txt"
[ ! -e "$c" ] || fail "the quiet uninstallation left the install folder"
printf 'an older copy' >"$(drive_c windows)/tarnix_removal_shared.dll"
wine reg add "$shared" /v "$shared_dll" /t REG_DWORD /d 2 /f >/dev/null
install 'C:\setup\removal.exe'
[ "$(shared_count)" = 0x3 ] || fail "the installation did not count: $(shared_count)"
out=$(uninstall - /Q)
expect_line "$out" "exit: 0"
[ "$(shared_count)" = 0x2 ] || fail "the count is not back at 2: $(shared_count)"
[ -f "$(drive_c windows)/tarnix_removal_shared.dll" ] || fail "a library others count was removed"
wine reg delete "$shared" /v "$shared_dll" /f >/dev/null
rm "$(drive_c windows)/tarnix_removal_shared.dll"
echo "quiet and shared count: passed"

# A package may have the question asked before a shared file that no one
# counts any more is removed; "No" keeps the file, its count is gone.
sed -e 's/^ask-shared = false$/ask-shared = true/' "$setup/removal.toml" >"$setup/ask.toml"
pack_setup "$setup/ask.toml" "$setup/ask.exe"
install 'C:\setup\ask.exe'
out=$(uninstall 6,7,1)
expect_line "$out" "box: Tarnix Removal|The shared file $shared_dll is no longer used by any other program. Remove it?"
expect_line "$out" "exit: 0"
[ -f "$(drive_c windows)/tarnix_removal_shared.dll" ] || fail "the shared file was removed against the answer"
[ -z "$(shared_count)" ] || fail "the count of the kept file stayed: $(shared_count)"
[ ! -e "$c" ] || fail "the install folder stayed"
rm "$(drive_c windows)/tarnix_removal_shared.dll"
echo "shared file question: passed"

# A file the user added stays, and with it its folders.
install 'C:\setup\removal.exe'
printf 'mine' >"$c/bin/mine.txt"
out=$(uninstall - /Q)
expect_line "$out" "exit: 0"
[ "$(cat "$c/bin/mine.txt")" = mine ] || fail "the user's file was removed"
[ -z "$(find "$c" -mindepth 1 ! -path "$c/bin" ! -path "$c/bin/mine.txt")" ] ||
  fail "more than the user's file stayed: $(find "$c")"
rm -r "$c"
echo "user file: passed"

# Two installations into one folder, the second keeping the uninstall data:
# both files sections are removed, and the shared count goes down twice.
sed -e 's/^extend = false$/extend = true/' "$setup/removal.toml" >"$setup/again.toml"
cat >>"$setup/again.toml" <<'TOML'

[[files]]
name = 'second\added.txt'
test = { content = "only in the second installation" }
TOML
pack_setup "$setup/again.toml" "$setup/again.exe"
install 'C:\setup\removal.exe'
install 'C:\setup\again.exe'
[ -f "$c/second/added.txt" ] || fail "the second installation did not install"
[ "$(shared_count)" = 0x2 ] || fail "two installations, count $(shared_count)"
out=$(uninstall 6,1)
expect_line "$out" "exit: 0"
snapshot "$setup/after-two.txt"
diff <(without_own_copy "$setup/before.txt") <(without_own_copy "$setup/after-two.txt") ||
  fail "after two installations the machine differs from the machine before"
echo "two installations: passed"
