#!/usr/bin/env bash
# Solid LZMA and the decoding workers against the per-file methods, on two
# payloads measured side by side in one run:
#   real       the 275 first PE files, in name order, of Debian's Wine
#              i386-windows folder (about 216 MiB of 32-bit DLLs and programs);
#   synthetic  the 200 MiB payload of scripts/benchmark.sh (2000 files: half
#              text, three tenths random, a fifth zeros).
# For each: setup sizes (solid LZMA, LZMA per file, zlib, bzip2); the solid
# build on all cores against one thread; whole-process `setup.exe /Q` of
# solid LZMA with all workers, with one worker, and of zlib per file; the
# zlib and bzip2 installations (harness, with the workers) against the
# single-core decoding limit program; the peak working set of the solid
# installation; one raw LZMA stream of the whole payload as the reference
# for the sizes. Figures are the best of TARNIX_BENCH_RUNS runs (default 3).
# The machine is shared: timings are noisy; each comparison is made within
# one run of this script. It fails loudly when a run does not install every
# file new, a setup does not verify, or a solid setup holds no blocks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
root="$PWD/build/bench-lzma"
pack=$PWD/build/host/tarnix-pack
stub=$PWD/build/win32/setup.exe
runs=${TARNIX_BENCH_RUNS:-3}
mkdir -p "$root"
die() { echo "benchmark-lzma: $*" >&2; exit 1; }

# The real payload: Debian's wine32 puts its PE files here.
wine_dir=/usr/lib/i386-linux-gnu/wine/i386-windows
[ -d "$wine_dir" ] || wine_dir=$(dpkg -L wine32 2>/dev/null | grep -m1 '/i386-windows$' || true)
[ -d "$wine_dir" ] || die "Debian's wine32 i386-windows folder is missing"
if [ ! -f "$root/real.complete" ]; then
  rm -rf "$root/real" && mkdir -p "$root/real"
  n=0
  while IFS= read -r f; do
    [ "$(head -c 2 "$wine_dir/$f")" = MZ ] || continue
    cp "$wine_dir/$f" "$root/real/"
    n=$((n + 1))
    [ $n -ge 275 ] && break
  done < <(ls "$wine_dir" | LC_ALL=C sort)
  [ $n = 275 ] || die "only $n PE files in $wine_dir"
  touch "$root/real.complete"
fi
if [ ! -f "$root/synthetic.complete" ]; then
  rm -rf "$root/synthetic"
  python3 tests/benchmark/synthetic_payload.py "$root/synthetic"
  touch "$root/synthetic.complete"
fi

source scripts/bench-lib.sh
bench_wine "$root/wine"
new_prefix bench-lzma
# Wine's own services (its server, explorer, the device manager) stay up
# between the timed runs, as Windows' do; otherwise every run would also
# time their start, and the first one the prefix's as well.
wineserver -p
wine cmd /c exit >/dev/null 2>&1
packages=$(drive_c packages)
mkdir -p "$packages"

# real files lie flat: one pattern; synthetic files in 50 folders.
pattern() { [ "$1" = real ] && echo "$root/real/*" || echo "$root/synthetic/**/*.bin"; }
make_manifest() {  # make_manifest PAYLOAD COMPRESSION SOLID FILE
  printf '[product]\nname = "Bench"\n[install-folder]\ndefault = %s\n[setup]\ncompression = "%s"\nsolid-block = %s\n[uninstall]\nenabled = false\n[[files]]\nsource = "%s"\n' \
    "'C:\\Installed'" "$2" "$3" "$(pattern "$1")" >"$4"
}

seconds() {  # seconds COMMAND...: wall-clock seconds, output to $root/last.out
  local start end
  start=$(date +%s.%N)
  "$@" >"$root/last.out" 2>&1
  end=$(date +%s.%N)
  python3 -c "print(round($end - $start, 3))"
}
best() { tr ' ' '\n' <<<"$1" | grep . | sort -g | head -n 1; }

results=$root/results.txt
: >"$results"
record() { echo "$*" | tee -a "$results"; }

for payload in real synthetic; do
  files=$(find "$root/$payload" -type f | wc -l)
  bytes=$(find "$root/$payload" -type f -printf '%s\n' | awk '{s += $1} END {print s}')
  record "$payload: $files files, $bytes bytes"
  declare -A size=()
  for m in lzma-solid lzma-file zlib bzip2; do
    case $m in
      lzma-solid) make_manifest $payload lzma 33554432 "$root/$payload-$m.toml" ;;
      lzma-file) make_manifest $payload lzma 0 "$root/$payload-$m.toml" ;;
      *) make_manifest $payload $m 0 "$root/$payload-$m.toml" ;;
    esac
    rm -rf "$packages/$payload-$m"
    t=$(seconds "$pack" build "$root/$payload-$m.toml" -o "$packages/$payload-$m" --stub "$stub" -q)
    "$pack" verify "$packages/$payload-$m/setup.exe" >/dev/null || die "$payload-$m does not verify"
    size[$m]=$(stat -c %s "$packages/$payload-$m/setup.exe")
    record "  $m: setup $(python3 -c "print('%.1f MB' % (${size[$m]} / 1e6))") (${size[$m]} bytes), built in $t s on all cores"
  done
  # The reference for the sizes, made in this run: the whole payload, in
  # list order, as one raw LZMA stream of the same level with a 64 MiB
  # dictionary (what LZMA reaches without blocks, headers or a stub).
  one=$(find "$root/$payload" -type f | LC_ALL=C sort | xargs cat |
    xz --format=raw --lzma1=preset=9,dict=64MiB -T1 -c | wc -c)
  record "  reference, one LZMA stream: $(python3 -c "print('%.1f MB' % ($one / 1e6))"); lzma-solid $(python3 -c "print('%+.1f%%' % (100.0 * ${size[lzma-solid]} / $one - 100))") of it (target: the solid setup <= 27.4 MB, per file <= 52.6 MB on the real payload)"
  # Against zlib per file of the same files, which takes out the payload's
  # own compressibility when payloads differ (the targets taken the same way:
  # 27.4 / 72.4 = 0.378 for solid LZMA, 52.6 / 72.4 = 0.727 per file).
  record "  against zlib per file: lzma-solid $(python3 -c "print('%.3f' % (${size[lzma-solid]} / ${size[zlib]}))"), lzma-file $(python3 -c "print('%.3f' % (${size[lzma-file]} / ${size[zlib]}))"), one stream $(python3 -c "print('%.3f' % ($one / ${size[zlib]}))") (targets 0.378, 0.727)"
  "$pack" inspect "$packages/$payload-lzma-solid/setup.exe" >"$root/$payload-solid.inspect"
  blocks=$(grep -c '^    block [0-9]*:' "$root/$payload-solid.inspect" || true)
  [ "$blocks" -gt 1 ] || die "$payload: the solid setup holds $blocks blocks"
  record "  lzma-solid: $blocks blocks"

  # The solid build on one thread against all cores.
  all="" one=""
  for _ in $(seq "$runs"); do
    rm -rf "$root/b-all" "$root/b-one"
    all+=" $(seconds "$pack" build "$root/$payload-lzma-solid.toml" -o "$root/b-all" --stub "$stub" -q)"
    one+=" $(seconds "$pack" build "$root/$payload-lzma-solid.toml" -o "$root/b-one" --stub "$stub" -q -j 1)"
    cmp -s "$root/b-all/setup.exe" "$root/b-one/setup.exe" || die "$payload: one thread and all cores build different setups"
  done
  a=$(best "$all"); o=$(best "$one")
  record "  build lzma-solid: all cores $a s, one thread $o s: $(python3 -c "print('%.2f' % ($o / $a))")x (target >= 5)"

  # Whole-process setup.exe /Q.
  quiet() {  # quiet METHOD WORKERS: seconds of one run, every file checked new
    rm -rf "$(drive_c Installed)" && sync
    local t
    t=$(TARNIX_DECODE_WORKERS=$2 seconds wine "C:\\packages\\$payload-$1\\setup.exe" /Q)
    [ "$(find "$(drive_c Installed)" -type f | wc -l)" = "$files" ] || die "$payload-$1: /Q did not install every file"
    echo "$t"
  }
  solid_all="" solid_one="" zlib_all=""
  for _ in $(seq "$runs"); do
    solid_all+=" $(quiet lzma-solid '')"
    solid_one+=" $(quiet lzma-solid 1)"
    zlib_all+=" $(quiet zlib '')"
  done
  sa=$(best "$solid_all"); so=$(best "$solid_one"); za=$(best "$zlib_all")
  record "  setup /Q lzma-solid: all workers $sa s, one worker $so s: $(python3 -c "print('%.2f' % ($sa / $so))") of it (target <= 0.5); zlib per file $za s (target: solid below it)"

  # Per-file zlib and bzip2 through the harness (its own timing of the
  # extraction, workers on) against the single-core decoding limit.
  for m in zlib bzip2; do
    h="" l=""
    for _ in $(seq "$runs"); do
      # The folder exists, so that the harness meets no question about it.
      rm -rf "$(drive_c Installed)" "$(drive_c limit)" && mkdir -p "$(drive_c limit)" "$(drive_c Installed)" && sync
      out=$(harness "C:\\packages\\$payload-$m\\setup.exe" -)
      grep -qx 'exit: 0' <<<"$out" || die "$payload-$m: the harness failed"
      if grep '^outcome:' <<<"$out" | grep -vq ' 25$'; then die "$payload-$m: not every file was new"; fi
      h+=" $(sed -n 's/^seconds: \([0-9.]*\) .*/\1/p' <<<"$out")"
      rm -rf "$(drive_c Installed)" && sync
      limit=$(wine "$TARNIX_WIN32_DIR/inflate-limit.exe" "C:\\packages\\$payload-$m\\setup.exe" 'C:\limit' | tr -d '\r')
      l+=" $(sed -n 's/.*seconds: \([0-9.]*\)/\1/p' <<<"$limit")"
    done
    hb=$(best "$h"); lb=$(best "$l")
    record "  $m per file: harness $hb s, single-core decoding limit $lb s: $(python3 -c "print('%.2f' % ($lb / $hb))")x the limit (target >= $([ $m = zlib ] && echo 1.5 || echo 3))"
  done

  # The peak working set of the solid installation (harness, all workers).
  rm -rf "$(drive_c Installed)" && mkdir -p "$(drive_c Installed)" && sync
  out=$(harness "C:\\packages\\$payload-lzma-solid\\setup.exe" -)
  grep -qx 'exit: 0' <<<"$out" || die "$payload-lzma-solid: the harness failed"
  peak=$(sed -n 's/.*peak-working-set: \([0-9]*\)/\1/p' <<<"$out")
  record "  peak working set of the solid installation: $(python3 -c "print('%.1f MiB' % ($peak / 2**20))") (target: within 256 MiB; data ahead capped at 228 MiB)"
  unset size
done
echo "figures in $results"
