#!/usr/bin/env bash
# Time of one full repaint of the background window under Wine: a 1024 x 768
# full-screen gradient in bands with a centred picture and a title, painted
# through its off-screen bitmap, against a plain 1024 x 768 BitBlt into the
# same window in the same run. Each repaint and each copy ends with a pixel
# read-back, so the X server's work is inside the time. A second pass under
# NT 4.0 times the row-by-row gradient. The viewer fails when a repaint did
# not show the gradient or a copy failed: then it timed something else.
# TARNIX_PAINT_REPAINTS sets the repaints per run (default 100), the best of
# TARNIX_BENCH_RUNS runs (default 3) is reported.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/bench-paint"
mkdir -p "$root"
bash scripts/build.sh >"$root/build.log" 2>&1 || { cat "$root/build.log"; exit 1; }
source scripts/bench-lib.sh
bench_wine "$root"
own_display 24
new_prefix bench-paint
view="$TARNIX_WIN32_DIR/background-view.exe"
n=${TARNIX_PAINT_REPAINTS:-100}

measure() {  # measure LABEL: best repaint and copy times of several runs
  local best_paint="" best_copy="" out paint copy
  for _ in $(seq "${TARNIX_BENCH_RUNS:-3}"); do
    out=$(wine "$view" bench gradient "$n" | tr -d '\r') || { echo "$out"; fail "$1: the benchmark measured the wrong thing"; }
    paint=$(sed -n 's/^repaint \([0-9.]*\) ms$/\1/p' <<<"$out")
    copy=$(sed -n 's/^bitblt \([0-9.]*\) ms$/\1/p' <<<"$out")
    [ -n "$paint" ] && [ -n "$copy" ] || { echo "$out"; fail "$1: no figures"; }
    best_paint=$(python3 -c "print(min(x for x in [$paint, ${best_paint:-$paint}]))")
    best_copy=$(python3 -c "print(min(x for x in [$copy, ${best_copy:-$copy}]))")
  done
  printf '%-32s repaint %7.3f ms   plain BitBlt %7.3f ms   ratio %5.2f\n' "$1" "$best_paint" \
    "$best_copy" "$(python3 -c "print($best_paint / $best_copy)")"
}

echo "1024 x 768, $n repaints per run, best of ${TARNIX_BENCH_RUNS:-3} runs"
measure "gradient in bands + picture + title"
set_windows_version nt40
measure "NT 4.0: gradient row by row"
