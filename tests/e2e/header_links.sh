#!/usr/bin/env bash
# A link in the page header keeps its target once the page body is set up:
# clicking it opens the document through its file association.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix header-links
own_display
setup=$(drive_c setup)
mkdir -p "$setup"
build_setup "$TARNIX_SOURCE_DIR/tests/e2e/header_links.toml.in" "$setup"
cp "$TARNIX_WIN32_DIR/record-start.exe" "$setup/opener.exe"
printf 'notes' >"$setup/notes.tnxdoc"
wine reg add 'HKCR\.tnxdoc' /ve /d TarnixNotes /f >/dev/null
wine reg add 'HKCR\TarnixNotes\shell\open\command' /ve /d '"C:\setup\opener.exe" "%1"' /f >/dev/null
cat >"$setup/link.steps" <<'STEPS'
wait 1004
contains 1046 Read the notes
mouse 1046 12 6
sleep 1500
click 2
box 6
box 1
wait 100
click 2
STEPS
out=$(wizard "$setup/link.steps" - 'C:\setup\setup.exe')
expect_steps "$out"
for _ in $(seq 1 50); do [ -f "$setup/opener.log" ] && break; sleep 0.2; done
grep -qiE 'notes\.tnxdoc|NOTES~' "$setup/opener.log" 2>/dev/null ||
  fail "the header's link opened nothing: $(cat "$setup/opener.log" 2>/dev/null)"
echo "header_links: passed"
