#!/usr/bin/env bash
# The built-in languages as a user sees them: a setup in each goes through
# every page (the components, tasks and Start-menu pages too), the folder
# question and the closing page (Polish and Russian
# with Wine in their locale, so that code pages 1250 and 1251 are the
# system's), and on each page every text is checked to be shown whole in
# its control.
# Screenshots stay in build/host/screenshots/translations/LANGUAGE/.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix translations
own_display
src=$TARNIX_WINE_ROOT/run/translations-src
rm -rf "$src" && mkdir -p "$src"
TARNIX_EXIT_HOOK="${TARNIX_EXIT_HOOK:+$TARNIX_EXIT_HOOK; }rm -rf '$src'"
echo "Read me." >"$src/readme.txt"

cat >"$src/pages.steps" <<'STEPS'
wait 1000
fits 1000 1001 1002 1003 1 2
shot 0-welcome
click 1
wait 1046
fits 1046 1047 1000 1003
shot 1-information
click 1
# The licence text: the information page has a 1002 of its own.
wait 1001
fits 1046 1047 1000 1002 1003
check 1002 1
expect 1 enabled
shot 2-licence
click 1
wait 1004
fits 1046 1047 1000 1001 1002 1003 1016 1017 1018 1019
shot 3-folder
click 1
sleep 800
shot 3-create-question
box 6
wait 1023
fits 1046 1047 1000 1024 1021 1022
shot 7-components
click 1
wait 1025
fits 1046 1047 1000 1001 1027
shot 9-start-menu
click 1
gone 1025
wait 1020
fits 1046 1047 1000
shot 8-tasks
click 1
wait 1001
fits 1046 1047 1000 1
shot 4-ready
click 1
wait 1015
fits 1000 1001 1002 1003 1014 1015 1
shot 6-finish
check 1015 0
click 1
wait 100
shot 10-closing
click 2
STEPS

run_language() {  # run_language NAME FOLDER [LOCALE]
  local name=$1 folder=$2 locale=${3:-}
  local out_dir="$TARNIX_HOST_DIR/screenshots/translations/$folder" setup
  setup=$(drive_c "setup-$folder")
  mkdir -p "$setup"
  rm -rf "$out_dir"
  sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@LANGUAGE@|$name|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/translations.toml.in" >"$src/$folder.toml"
  build_setup "$src/$folder.toml" "$setup"
  local out
  if [ -n "$locale" ]; then
    wineserver -k 2>/dev/null || true
    out=$(LANG=$locale LC_ALL=$locale wizard "$src/pages.steps" "$out_dir" "C:\\setup-$folder\\setup.exe")
    wineserver -k 2>/dev/null || true
  else
    out=$(wizard "$src/pages.steps" "$out_dir" "C:\\setup-$folder\\setup.exe")
  fi
  echo "$out"
  expect_steps "$out"
  expect_line "$out" "exit: 0"
  [ "$name" != Deutsch ] || grep_all '^box: Tarnix Probe Setup|Der Zielordner existiert nicht' <<<"$out" ||
    fail "the folder question is not in German"
  [ -f "$(drive_c "Program Files/Tarnix Probe/probe.exe")" ] || fail "$name: nothing was installed"
  rm -rf "$(drive_c "Program Files/Tarnix Probe")"
}

run_language English english
run_language Deutsch german
run_language Français french
run_language Español spanish
run_language Italiano italian
run_language Nederlands dutch
run_language "Português (Brasil)" portuguese-brazil
run_language Polski polish pl_PL.UTF-8
run_language Русский russian ru_RU.UTF-8
echo "translations: every page of every built-in language shows its texts whole"
