#!/usr/bin/env bash
# The wizard on a display of 144 DPI (Windows at 150 per cent): its size, its
# panels, its controls and its font grow by half, so every text still fits
# its control and the buttons stand where the theme puts them, scaled; the
# pictures are drawn at the larger size. Screenshots stay in
# build/host/screenshots/wizard-dpi/.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix wizard-dpi
own_display
src=$TARNIX_WINE_ROOT/run/wizard-dpi-src
shots="$TARNIX_HOST_DIR/screenshots/wizard-dpi"
rm -rf "$src" "$shots" && mkdir -p "$src"
TARNIX_EXIT_HOOK="${TARNIX_EXIT_HOOK:+$TARNIX_EXIT_HOOK; }rm -rf '$src'"
echo "Read me." >"$src/readme.txt"
sed -e "s|@WIN32@|$TARNIX_WIN32_DIR|; s|@LANGUAGE@|English|" \
  "$TARNIX_SOURCE_DIR/tests/e2e/translations.toml.in" >"$src/dpi.toml"
build_setup "$src/dpi.toml" "$(drive_c setup)"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
wineserver -k 2>/dev/null || true

# At 96 DPI the theme puts Back, Next and Cancel at x 251, 326 and 411, y 326,
# 75 x 23; the side picture is 164 pixels wide.
cat >"$src/dpi.steps" <<'STEPS'
wait 1000
origin
place 1045 377 489 112 35
place 1 489 489 113 35
place 2 617 489 112 35
fits 1000 1001 1002 1003 1 2
shot 0-welcome
click 1
wait 1046
fits 1046 1047 1000 1003
click 1
# The licence text: the information page has a 1002 of its own.
wait 1001
check 1002 1
expect 1 enabled
fits 1046 1047 1000 1002 1003
shot 2-licence
click 1
wait 1004
fits 1046 1047 1000 1001 1002 1003 1016 1017 1018 1019 1005
shot 3-folder
click 2
box 6
box 1
wait 100
click 2
STEPS
out=$(wizard "$src/dpi.steps" "$shots" 'C:\setup\setup.exe')
echo "$out"
expect_steps "$out"
expect_line "$out" "exit: 0"
# The side panel is 246 pixels wide now, and the side picture fills it:
# drawn at its own 164 pixels it would leave the panel's plain colour
# (103478, the picture's darkest tone) beside it.
read -r ox oy < <(sed -n 's/^origin: //p' <<<"$out" | head -n 1)
[ "$(pixel "$shots/0-welcome.png" $((ox + 235)) $((oy + 260)))" != 103478 ] ||
  fail "the side picture was not drawn at the display's scale"
echo "wizard dpi: the wizard is drawn at 150 per cent"
