#!/usr/bin/env bash
# The background window under Wine, read back from screenshots of a display
# of this test's own: gradient rows as the portable formula computes them,
# the picture's placements, the title and its shadow, the windowed frame,
# the row-by-row gradient on NT 4.0, the palette paths on a 256-colour
# display, the messages it forwards, and the wizard panels' decorations.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
own_display 24
new_prefix background
view="$TARNIX_WIN32_DIR/background-view.exe"
shots="$TARNIX_HOST_DIR/screenshots"
work="$WINEPREFIX/drive_c/bg"
mkdir -p "$shots" "$work"

# shot SCENARIO [NAME]: shows it, takes $shots/background-NAME.png and keeps
# the program's report in $work/NAME.log (NAME defaults to SCENARIO).
shot() {
  local name=${2:-$1}
  rm -f "$work/ready" "$work/stop"
  wine "$view" show "$1" 'C:\bg\ready' 'C:\bg\stop' >"$work/$name.log" 2>&1 &
  local pid=$!
  for _ in $(seq 1 300); do [ -f "$work/ready" ] && break; sleep 0.1; done
  [ -f "$work/ready" ] || { cat "$work/$name.log"; fail "$name: the background did not appear"; }
  screenshot "$shots/background-$name.png"
  touch "$work/stop"
  wait "$pid" || { cat "$work/$name.log"; fail "$name: the viewer failed"; }
}

# expect_pixels SCENARIO [rows]: the pixels the viewer says it must show.
expect_pixels() {
  wine "$view" expect "$@" | tr -d '\r' >"$work/$1.expected"
  check_pixels "$shots/background-$1.png" "$work/$1.expected" || fail "$1: pixels differ"
}

out=$(wine "$view" messages | tr -d '\r')
echo "$out"
grep -q '^FAIL' <<<"$out" && fail "messages"

for s in gradient edges wide tile stretch palette solid; do
  shot "$s"
  expect_pixels "$s"
done

# The title: white text at (10, 10) over its black shadow, which lies 4
# pixels right and below for left-aligned text and only below for
# right-aligned text (both end at the same right edge).
# The offsets at which the title's black shadow lies under its white text.
shadow_offset() {  # shadow_offset SCENARIO X Y W H
  python3 "$TARNIX_SOURCE_DIR/tests/tools/pixels.py" offset "$shots/background-$1.png" FFFFFF 000000 "${@:2}"
}
text=($(colour_box "$shots/background-gradient.png" FFFFFF 0 0 600 150))
[ "${text[0]}" != none ] || fail "gradient: no title"
[ "${text[0]}" -ge 10 ] && [ "${text[1]}" -ge 10 ] && [ "${text[1]}" -le 25 ] ||
  fail "left-aligned title at ${text[*]}"
# Its line break starts a second line: the text spans two lines of 40 pixels.
[ $((text[3] - text[1])) -ge 70 ] || fail "title of two lines drawn as one: ${text[*]}"
left=$(shadow_offset gradient 0 0 600 150)
[ "$left" = "4 4" ] || fail "left-aligned title: shadow offsets $left, expected 4 4"
text=($(colour_box "$shots/background-edges.png" FFFFFF 424 0 600 100))
[ "${text[2]}" -le $((1024 - 14)) ] && [ "${text[2]}" -ge $((1024 - 30)) ] ||
  fail "right-aligned title at ${text[*]}"
right=$(shadow_offset edges 424 0 600 100)
[ "$right" = "0 4" ] || fail "right-aligned title: shadow offsets $right, expected 0 4"
# An empty title draws nothing.
[ "$(colour_box "$shots/background-solid.png" FFFFFF 0 0 1024 200)" = none ] || fail "empty title drawn"

# Windowed: a captioned window whose client area is exactly the wizard's
# 480 x 360, centred on the screen; the stand-in wizard fills it in magenta.
shot windowed
log=$(tr -d '\r' <"$work/windowed.log")
frame=($(sed -n 's/^frame //p' <<<"$log"))
ww=$((480 - frame[0] + frame[2])) wh=$((360 - frame[1] + frame[3]))
x=$(((1024 - ww) / 2)) y=$(((768 - wh) / 2))
expect_line "$log" "window $x $y $ww $wh"
cx=$((x - frame[0])) cy=$((y - frame[1]))
expect_line "$log" "client 480 360 at $cx $cy"
box=$(colour_box "$shots/background-windowed.png" FF00FF 0 0 1024 768)
[ "$box" = "$cx $cy $((cx + 480)) $((cy + 360))" ] ||
  fail "windowed: wizard shows at $box, expected $cx $cy $((cx + 480)) $((cy + 360))"

# The panels' decorations: bitmaps placed and framed, etched lines, and the
# edge colours from each panel's base colour (or the system's when unset).
rm -f "$work/ready" "$work/stop"
wine "$view" decorations 'C:\bg\ready' 'C:\bg\stop' >"$work/decorations.log" 2>&1 &
pid=$!
for _ in $(seq 1 300); do [ -f "$work/ready" ] && break; sleep 0.1; done
[ -f "$work/ready" ] || { cat "$work/decorations.log"; fail "decorations did not appear"; }
screenshot "$shots/decorations.png"
touch "$work/stop"
wait "$pid"
wine "$view" expect decorations | tr -d '\r' >"$work/decorations.expected"
check_pixels "$shots/decorations.png" "$work/decorations.expected" || fail "decorations: pixels differ"

# NT 4.0 draws the gradient row by row even on a true-colour display.
set_windows_version nt40
shot gradient nt40
wine "$view" expect gradient rows | tr -d '\r' >"$work/nt40.expected"
check_pixels "$shots/background-nt40.png" "$work/nt40.expected" || fail "nt40: pixels differ"
python3 "$TARNIX_SOURCE_DIR/tests/tools/pixels.py" rows "$shots/background-nt40.png" 600 0 400 768 >/dev/null ||
  fail "nt40: rows are not uniform"

# A 256-colour display: Wine draws on it and the palette code runs (the
# picture's own palette for an 8-bit picture, the halftone palette for a
# 24-bit one, the row-by-row gradient). The screenshot comes through the X
# server's 8-bit colour map, which holds only pure colours here, so only
# places are checked: each quadrant of the picture in its nearest pure colour.
wineserver -k 2>/dev/null || true  # the server may have ended by itself already
own_display 8
quadrants() {  # quadrants NAME: the four corners of the centred 64 x 48 picture
  local x=$(((1024 - 64) / 2)) y=$(((768 - 48) / 2)) p
  for p in "$x $y" "$((x + 63)) $y" "$x $((y + 47))" "$((x + 63)) $((y + 47))"; do
    pixel "$shots/background-$1.png" $p
  done | tr '\n' ' '
}
for s in palette gradient; do
  shot "$s" "$s-8bit"
  expect_line "$(tr -d '\r' <"$work/$s-8bit.log")" "display bits 8"
  got=$(quadrants "$s-8bit")
  [ "$got" = "FF0000 00FF00 0000FF FFFF00 " ] || fail "$s on 256 colours: picture corners $got"
done
echo "background: all cases passed"
