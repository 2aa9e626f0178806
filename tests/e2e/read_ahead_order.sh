#!/usr/bin/env bash
# Faults met in list order while later items are decoded ahead, with the
# decoding workers on and forced off (TARNIX_DECODE_WORKERS=0): the first
# failure in list order decides the exit code, the log shows the items
# before it put in place and none after it, the rollback leaves the machine
# as it was (files with hashes, the registry), and a kept file keeps its
# bytes. A block damaged as a download might be ends in its check, not in
# a decoder that never returns.
source "$TARNIX_SOURCE_DIR/scripts/wine-lib.sh"
new_prefix read-ahead-order
src=$TARNIX_WINE_ROOT/run/read-ahead-order-src
rm -rf "$src" && mkdir -p "$src"
TARNIX_EXIT_HOOK='rm -rf "$src"'
c=$(drive_c Order)

# Random data, so that the blocks run over volumes: kept in them, as the
# builder would otherwise store it as files of their own. Files 7 to 10 go
# into a folder of their own, which the workers' temporary
# files need before the extraction gets there: a rollback removes it too.
file() {  # file N [TEST-EXTRA [LINE]]: a [[files]] entry of 150000 random bytes
  local folder=""
  [ "$1" -lt 7 ] || folder='later\\'
  printf '\n[[files]]\nname = "%sf%02d.bin"\ntest = { size = 150000, kind = "random", seed = %d, always-pack = true%s }\n%s\n' "$folder" "$1" "$1" "${2:-}" "${3:-}"
}
bad=', bad-checksum = true'

# case: NAME | fault | before the run | exit code | put in place (the log) | not put in place
# A failure rolls the whole installation back: what was put in place before
# it goes again (no file stays), and nothing after it is put in place at all.
cases=(
  "clean|-|-|0|f01.txt f02.txt f03.bin f04.bin later\f10.bin|"
  "bad-checksum-in-block|f03|-|21|f01.txt f02.txt|f03.bin f04.bin f05.bin later\f10.bin"
  "bad-checksum-of-a-later-file|f10|-|21|f01.txt f02.txt f03.bin f04.bin later\f09.bin|later\f10.bin"
  "kept-existing-file|keep-f04|keep|0|f01.txt f02.txt f03.bin f05.bin later\f10.bin|f04.bin"
  "missing-volume-inside-a-block|-|drop-volume|18|f01.txt f02.txt|later\f10.bin"
  "zeroed-block|zero-first-block|-|21|f01.txt f02.txt|f03.bin f04.bin f05.bin later\f10.bin"
)

# The machine, files with hashes and the registry, less the allowed
# differences: the setups (one volume is moved away for a while) and the log,
# what Wine rewrites when it starts its display driver and its console
# settings (written by the first console program of the prefix).
snapshot() {
  wineserver -w
  python3 "$TARNIX_SOURCE_DIR/tests/tools/machine_snapshot.py" --hashes "$WINEPREFIX" \
    '^(file|dir) (\./)?setup-' '^file \./order\.log ' 'control\\\\class\\\\\{4d36e96[8e]-' ' hkcu\\console' >"$1"
}

run_case() {  # run_case WORKERS CASE
  local workers=$1 name fault before code present absent
  IFS='|' read -r name fault before code present absent <<<"$2"
  local label="$name (workers: ${workers:-all})"
  local dir
  dir=$(drive_c "setup-$name")
  if [ ! -f "$dir/setup.exe" ]; then
    local f03 f04 rest
    f03=$(file 3 "$([ "$fault" = f03 ] && echo "$bad")")
    f04=$(file 4 '' "$([ "$fault" = keep-f04 ] && echo 'options = ["only-if-missing"]')")
    rest=$(for n in 5 6 7 8 9; do file "$n"; done; file 10 "$([ "$fault" = f10 ] && echo "$bad")")
    python3 - "$TARNIX_SOURCE_DIR/tests/e2e/read_ahead_order.toml.in" "$src/$name.toml" "$f03" "$f04" "$rest" <<'PY'
import sys
src, dst, f03, f04, rest = sys.argv[1:]
open(dst, "w").write(open(src).read().replace("@F03@", f03).replace("@F04@", f04).replace("@REST@", rest))
PY
    build_setup "$src/$name.toml" "$dir"
    [ -f "$dir/setup.D03" ] || fail "$label: the blocks do not run over volumes"
    "$TARNIX_HOST_DIR/tarnix-pack" inspect "$dir/setup.exe" | grep_all 'f04.bin .*-> block' || fail "$label: f04.bin is in no block"
    # A damaged download: the first block's coded bytes all zeros, which the
    # LZMA decoder reads as literal zeros up to the end of the block's room.
    if [ "$fault" = zero-first-block ]; then
      local at packed
      read -r at packed < <("$TARNIX_HOST_DIR/tarnix-pack" inspect --json "$dir/setup.exe" |
        python3 -c 'import json, sys; b = json.load(sys.stdin)["languages"][0]["solid_blocks"][0]; print(b["offset"], b["packed"])')
      python3 "$TARNIX_SOURCE_DIR/tests/tools/zero_block.py" "$dir/setup.exe" "$at" "$packed"
    fi
  fi
  rm -rf "$c"
  local hidden=""
  case $before in
    keep) mkdir -p "$c" && printf 'keep me' >"$c/f04.bin" ;;
    drop-volume) hidden="$dir/setup.D02" && mv "$hidden" "$hidden.away" ;;
  esac
  [ "$code" = 0 ] || snapshot "$src/before.txt"
  # An empty value leaves the choice to the setup.
  local log
  log=$(drive_c order.log)
  rm -f "$log"
  out=$(TARNIX_DECODE_WORKERS=$workers wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 - -- \
    "C:\\setup-$name\\setup.exe" /Q /L'C:\order.log' | tr -d '\r')
  [ -n "$hidden" ] && mv "$hidden.away" "$hidden"
  expect_line "$out" "exit: $code"
  placed() { tr -d '\r' <"$log" | grep -qF "item: C:\\Order\\$1: new"; }
  for f in $present; do
    placed "$f" || fail "$label: $f was not put in place"
    [ "$code" != 0 ] || [ -f "$c/${f//\\//}" ] || fail "$label: $f was not installed"
  done
  for f in $absent; do
    ! placed "$f" || fail "$label: $f was put in place after the failure"
  done
  # A failed run is rolled back: no file of it stays, and the machine is as
  # it was before.
  [ "$code" = 0 ] || [ -z "$(find "$c" -type f 2>/dev/null)" ] || fail "$label: files stay after the rollback: $(find "$c" -type f)"
  if [ "$code" != 0 ]; then
    snapshot "$src/after.txt"
    diff "$src/before.txt" "$src/after.txt" || fail "$label: the rollback left the machine changed"
  fi
  [ -z "$(find "$c" -name '*.$$?' 2>/dev/null)" ] || fail "$label: a temporary file was left: $(find "$c" -name '*.$$?')"
  [ "$before" != keep ] || [ "$(cat "$c/f04.bin")" = "keep me" ] || fail "$label: the existing f04.bin was replaced"
  echo "$label: passed"
}

# All workers (the machine's processors), none, and one.
for workers in "" 0 1; do
  for entry in "${cases[@]}"; do run_case "$workers" "$entry"; done
done
# The files installed in the clean case are the builder's: verify read them.
"$TARNIX_HOST_DIR/tarnix-pack" verify "$(drive_c setup-clean)/setup.exe" >/dev/null || fail "verify of the clean setup"
