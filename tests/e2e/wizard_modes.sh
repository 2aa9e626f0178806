#!/usr/bin/env bash
# The wizard's other modes: a single page previewed alone, the second
# language, an installation without a progress page, the windowed wizard,
# and a folder that the user may not change.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix wizard-modes
own_display
setup=$(drive_c setup)
shots="$TARNIX_HOST_DIR/screenshots/wizard-modes"
mkdir -p "$setup" "$shots"
make_package() {  # make_package NAME PAGES CHANGEABLE WINDOW PREVIEW_LINE
  sed -e "s|@PAGES@|$2|; s|@CHANGEABLE@|$3|; s|@WINDOW@|$4|; s|@PREVIEW@|$5|" \
    "$TARNIX_SOURCE_DIR/tests/e2e/wizard_modes.toml.in" >"$setup/$1.toml"
  pack_setup "$setup/$1.toml" "$setup/$1.exe"
}
steps() { cat >"$setup/$1.steps"; }

# Preview of the folder page alone: Next ends the run without checking the
# folder; nothing is created, not even the folder it shows.
make_package preview '["welcome", "folder", "ready", "progress", "finish"]' true full-screen 'preview = { page = 3 }'
steps preview <<'STEPS'
wait 1004
text 1004 C:\Modes
shot preview-folder
click 1
STEPS
out=$(wizard "$setup/preview.steps" "$shots" 'C:\setup\preview.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
grep -q '^box:' <<<"$out" && fail "the preview asked a question: $out"
[ ! -e "$(drive_c Modes)" ] || fail "the preview created the folder"
echo "single page preview: passed"

# The second language, chosen by the preview marker while the whole
# sequence runs: its own texts and captions, its own folder.
make_package german '["welcome", "ready", "progress", "finish"]' true full-screen 'preview = { page = 0xFFFF, language = 1 }'
steps german <<'STEPS'
wait 1000 Willkommen beim Setup von Tarnix Modi
text 1 &Weiter >
text 2 Abbrechen
shot german-welcome
click 1
wait 1001 C:\Modi
click 1
box 6 does not exist
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/german.steps" "$shots" 'C:\setup\german.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
echo "second language: passed"

# No progress page: Next on the ready page installs at once and the finish
# page follows.
make_package direct '["welcome", "ready", "finish"]' true full-screen ''
steps direct <<'STEPS'
wait 1000 Welcome
click 1
wait 1046 Ready
click 1
box 6 does not exist
wait 1000 Completing
click 1
wait 100
click 2
STEPS
out=$(wizard "$setup/direct.steps" - 'C:\setup\direct.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
[ -f "$(drive_c Modes)/modes.txt" ] || fail "the installation without a progress page installed nothing"
echo "installation without a progress page: passed"

# Windowed, with a folder the user may not change: the edit box is read
# only, the browse button disabled, and the folder is still checked on Next.
rm -rf "$(drive_c Modes)"
make_package windowed '["welcome", "folder", "ready", "progress", "finish"]' false windowed ''
steps windowed <<'STEPS'
wait 1000 Welcome
frame
shot windowed-welcome
click 1
wait 1004
expect 1005 disabled
expect 1004 readonly
click 1
box 6 does not exist
wait 1046 Ready
click 2
box 6 exit Setup
box 1
wait 100
click 2
STEPS
out=$(wizard "$setup/windowed.steps" "$shots" 'C:\setup\windowed.exe')
expect_steps "$out"
expect_line "$out" "exit: 0"
# A window of its own, smaller than the 1024 x 768 screen and inside it.
read -r x y w h <<<"$(sed -n 's/^frame: //p' <<<"$out")"
[ -n "$h" ] && [ "$w" -lt 1024 ] && [ "$h" -lt 768 ] && [ "$x" -gt 0 ] && [ "$y" -gt 0 ] &&
  [ $((x + w)) -le 1024 ] && [ $((y + h)) -le 768 ] || fail "the windowed wizard is not a window: frame $x $y $w $h"
echo "windowed wizard with a fixed folder: passed"
