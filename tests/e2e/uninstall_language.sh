#!/usr/bin/env bash
# The uninstaller speaks the language the product was installed in: a setup
# in English and German, installed in German, asks and reports in German
# (code page 1252, as the setup's texts), installed in English, in English.
# Each removal leaves the machine as it was. Screenshots of the boxes stay in
# build/host/screenshots/uninstall-language/LANGUAGE/.
source "${TARNIX_SOURCE_DIR:?run through ctest}/scripts/wine-lib.sh"
source "$TARNIX_SOURCE_DIR/tests/e2e/uninstall_checks.bash"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
new_prefix uninstall-language
own_display
export LANG=C.UTF-8 LC_ALL=C.UTF-8
setup=$(drive_c setup)
mkdir -p "$setup"
cat >"$setup/languages.toml" <<TOML
[product]
name = "Tarnix Sprachen"

[install-folder]
default = 'C:\\Sprachen'

[[language]]
name = "English"
[[language]]
name = "Deutsch"

[[files]]
source = "$TARNIX_WIN32_DIR/record-start.exe"
name = "app.exe"
TOML
build_setup "$setup/languages.toml" "$setup"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnix Sprachen'

snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" --hashes "$WINEPREFIX" '^file setup/' '^dir setup$' \
    'control\\\\class\\\\\{4d36e96[8e]-' >"$1"
}
snapshot "$setup/before.txt"

# The boxes' captions and texts, in UTF-8, for each language of the run.
while IFS='|' read -r index folder title question removed; do
  wineserver -w
  out=$(wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- 'C:\setup\setup.exe' /Q "/LANG=$index" | tr -d '\r')
  expect_line "$out" "exit: 0"
  command=$(reg_value "$entry" UninstallString)
  [ "$command" = '"C:\Sprachen\uninstall.exe"' ] || fail "UninstallString: $command"
  printf '%s\n' 'sleep 1500' 'shot question' 'box 6' 'sleep 2500' 'shot removed' 'box 1' >"$setup/uninstall.steps"
  out=$(wizard "$setup/uninstall.steps" "$TARNIX_HOST_DIR/screenshots/uninstall-language/$folder" 'C:\Sprachen\uninstall.exe' |
    iconv -f CP1252 -t UTF-8)
  wineserver -w
  expect_line "$out" "box: $title|$question"
  expect_line "$out" "box: $title|$removed"
  expect_line "$out" "exit: 0"
  snapshot "$setup/after.txt"
  diff <(without_own_copy "$setup/before.txt") <(without_own_copy "$setup/after.txt") || fail "$folder: the machine after uninstalling differs from the machine before"
  echo "$folder: passed"
done <<'TABLE'
1|german|Deinstallation von Tarnix Sprachen|Möchten Sie Tarnix Sprachen und alle zugehörigen Komponenten entfernen?|Tarnix Sprachen wurde von Ihrem Computer entfernt.
0|english|Tarnix Sprachen Uninstall|Remove Tarnix Sprachen and all of its components?|Tarnix Sprachen was removed from your computer.
TABLE
