#!/usr/bin/env bash
# The uninstaller's copy in the temporary folder, where any program of the
# user (or, with a shared temporary folder, another user) can put files
# first: its tunXXXX.exe is only ever a new file. A name already taken, here
# a link to someone else's file, is passed over for the next; when every
# name is taken there is no copy, and the uninstaller goes at the restart.
source "${TARNIX_SOURCE_DIR:?run through ctest}/tests/e2e/uninstall_prelude.bash" uninstall-temporary-names
temp_win=$(wine cmd /c echo %TEMP% | tr -d '\r')
[[ "$temp_win" == C:\\* ]] || fail "unexpected temporary folder $temp_win"
temp=$(drive_c "$(tr '\\' / <<<"${temp_win#C:\\}")")
mkdir -p "$temp"
victim="$setup/victim.dll"

# take_names LINKED FREE: tunN.exe for each number of LINKED (hex, or "all")
# becomes a link to the victim; every tunN.tmp but those of LINKED and FREE
# exists, so that the names handed out are LINKED's, then FREE's.
take_names() {
  python3 - "$temp" "$victim" "$1" "$2" <<'PY'
import os, sys
temp, victim, linked, free = sys.argv[1:]
every = linked == "all"
linked = set() if every else {int(x, 16) for x in linked.split(",")}
free = {int(x, 16) for x in free.split(",") if x}
for n in range(1, 0x10000):
    if every or n in linked:
        os.symlink(victim, os.path.join(temp, "tun%x.exe" % n))
    elif n not in free:
        open(os.path.join(temp, "tun%x.tmp" % n), "w").close()
PY
}
placeholders() { find "$temp" -maxdepth 1 -name 'tun*.tmp' | wc -l; }
clear_names() { find "$temp" -maxdepth 1 -name 'tun*' -delete; }

# case LINKED FREE EXIT WHAT
cases=(
  "4000,4001,4002 4003 0 some names taken"
  "all - 1 every name taken"
)
for row in "${cases[@]}"; do
  read -r linked free code what <<<"$row"
  [ "$free" = - ] && free=
  printf 'not the uninstaller' >"$victim"
  install 'C:\setup\removal.exe'
  take_names "$linked" "$free"
  before=$(placeholders)
  out=$(uninstall - /Q)
  expect_line "$out" "exit: $code"
  [ "$(cat "$victim")" = 'not the uninstaller' ] || fail "$what: the copy was written through a link"
  [ ! -e "$c/readme.txt" ] || fail "$what: the product was not removed"
  [ "$(placeholders)" = "$before" ] || fail "$what: a placeholder stayed"
  [ "$code" = 1 ] || [ ! -e "$c/uninst.exe" ] || fail "$what: the copy did not remove the uninstaller"
  clear_names
  # Exit 1: the uninstaller goes at the restart, which the next session is.
  wine wineboot -r >/dev/null 2>&1 || true
  wineserver -w
  [ ! -e "$c/uninst.exe" ] || fail "$what: the uninstaller stayed"
  echo "$what: passed"
done
