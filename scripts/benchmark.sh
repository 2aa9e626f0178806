#!/usr/bin/env bash
# Installation throughput under Wine against the limit of plain decoding.
#
# Makes a payload of about 200 MiB in about 2000 files of mixed sizes and
# compressibility, packs it once with zlib and once with bzip2, installs each
# through the harness, and decodes the same streams with the limit program
# (same buffer sizes, nothing else). Reports MiB/s of unpacked output, the
# ratio to the limit and the harness's peak working set; a second payload of
# one 64 MiB file shows that the peak does not grow with file size. Each
# figure is the best of TARNIX_BENCH_RUNS runs (default 5), installer and
# limit taking turns, since the speed of a shared machine varies from minute
# to minute; the medians show how much. The quiet payload times setup /Q,
# without and with its log, against the harness. Arguments, if any, name the
# payloads to run (zlib, bzip2, zlib-64m, bzip2-64m, quiet).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
root="$PWD/build/bench"
source scripts/bench-lib.sh
bench_wine "$root"
new_prefix bench
# Setup files live in C:\packages; installations go to C:\Installed. (Wine
# matches names without regard to case, so these must differ in more than that.)
dir=$(drive_c packages)
mkdir -p "$dir"

manifest() {  # manifest PACK KIND: writes the manifest to stdout
  python3 - "$@" <<'PY'
import random, sys
pack, kind = sys.argv[1], sys.argv[2]
rng = random.Random(7)
print('[product]\nname = "Tarnix Benchmark"\n[install-folder]\ndefault = \'C:\\Installed\\\'')
print('[uninstall]\nenabled = false\n[test]\nempty-texts = ["messages.6"]')
if kind == "mixed":
    sizes = [rng.randint(1024, 80 * 1024) for _ in range(1835)]
    sizes += [rng.randint(256 * 1024, 768 * 1024) for _ in range(150)]
    sizes += [rng.randint(2 << 20, 4 << 20) for _ in range(15)]
else:
    sizes = [64 << 20]
kinds = ["text", "text", "text", "text", "text", "random", "random", "random", "zeros", "zeros"]
for i, size in enumerate(sizes):
    print('[[files]]\nname = \'d%02d\\f%04d.bin\'\ncompression = "%s"\ntest = { size = %d, kind = "%s", seed = %d }'
          % (i % 50, i, pack, size, kinds[i % len(kinds)], i + 1))
PY
}

report() {  # report NAME PACK KIND
  local name=$1
  manifest "$2" "$3" >"$dir/$name.toml"
  pack_setup "$dir/$name.toml" "$dir/$name.exe"
  local out limit bytes times="" limit_times="" peak=0 p
  for _ in $(seq "${TARNIX_BENCH_RUNS:-5}"); do
    # Written-back pages of the last run must not slow this one down.
    rm -rf "$(drive_c Installed)" "$(drive_c limit)"
    mkdir -p "$(drive_c limit)"
    sync
    out=$(harness "C:\\packages\\$name.exe" -)
    expect_line "$out" "exit: 0"
    # Every file must be new: replacing files measures something else.
    if grep '^outcome:' <<<"$out" | grep -vq ' 25$'; then fail "$name: not every file was new"; fi
    times+=" $(sed -n 's/^seconds: \([0-9.]*\) .*/\1/p' <<<"$out")"
    p=$(sed -n 's/.*peak-working-set: \([0-9]*\)/\1/p' <<<"$out")
    [ "$p" -gt "$peak" ] && peak=$p
    rm -rf "$(drive_c Installed)"
    sync
    limit=$(wine "$TARNIX_WIN32_DIR/inflate-limit.exe" "C:\\packages\\$name.exe" 'C:\limit' | tr -d '\r')
    bytes=$(sed -n 's/^bytes: \([0-9]*\) .*/\1/p' <<<"$limit")
    limit_times+=" $(sed -n 's/.*seconds: \([0-9.]*\)/\1/p' <<<"$limit")"
  done
  python3 - "$name" "$bytes" "$times" "$limit_times" "$peak" <<'PY'
import statistics, sys
name, b, peak = sys.argv[1], int(sys.argv[2]), int(sys.argv[5])
runs, limit_runs = [list(map(float, a.split())) for a in sys.argv[3:5]]
mib = b / 2**20
s, ls = min(runs), min(limit_runs)
ms, mls = statistics.median(runs), statistics.median(limit_runs)
print("%-10s %6.1f MiB  install %6.1f MiB/s  limit %6.1f MiB/s  ratio %.2f  peak %.1f MiB"
      "  (medians %.1f / %.1f MiB/s, ratio %.2f)"
      % (name, mib, mib / s, mib / ls, ls / s, peak / 2**20, mib / ms, mib / mls, mls / ms))
PY
}

# wall COMMAND...: runs it and prints its wall-clock seconds (output to a file).
wall() {
  local start end
  start=$(date +%s.%N)
  "$@" >"$dir/wall.out"
  end=$(date +%s.%N)
  python3 -c "print($end - $start)"
}

# The quiet installation (/Q, without and with /L) against the harness, on
# the zlib payload packed on the quiet program. All three are timed from
# process start to end, the same way.
report_quiet() {
  manifest zlib mixed >"$dir/quiet.toml"
  pack_setup "$dir/quiet.toml" "$dir/quiet.exe"
  local harness_times="" quiet_times="" logged_times="" files
  files=$(grep -c '^\[\[files\]\]' "$dir/quiet.toml")
  for _ in $(seq "${TARNIX_BENCH_RUNS:-5}"); do
    rm -rf "$(drive_c Installed)" && sync
    harness_times+=" $(wall wine "$TARNIX_WIN32_DIR/install-harness.exe" 'C:\packages\quiet.exe')"
    [ "$(tr -d '\r' <"$dir/wall.out" | grep -c '^outcome: .* 25$')" = "$files" ] || fail "quiet: the harness did not install every file new"
    rm -rf "$(drive_c Installed)" && sync
    quiet_times+=" $(wall wine 'C:\packages\quiet.exe' /Q)"
    [ "$(find "$(drive_c Installed)" -type f | wc -l)" = "$files" ] || fail "quiet: /Q did not install every file"
    rm -rf "$(drive_c Installed)" "$dir/quiet.log" && sync
    logged_times+=" $(wall wine 'C:\packages\quiet.exe' /Q /L 'C:\packages\quiet.log')"
    [ "$(grep -c ': new (25)' "$dir/quiet.log")" = "$files" ] || fail "quiet: the log does not show every file new"
  done
  python3 - "$harness_times" "$quiet_times" "$logged_times" <<'PY'
import statistics, sys
h, q, l = [list(map(float, a.split())) for a in sys.argv[1:4]]
print("quiet      harness %.2f s  /Q %.2f s (ratio %.2f)  /Q /L %.2f s (ratio %.2f)"
      "  (medians %.2f / %.2f / %.2f s)"
      % (min(h), min(q), min(h) / min(q), min(l), min(h) / min(l),
         statistics.median(h), statistics.median(q), statistics.median(l)))
PY
}

# Optional arguments pick payloads by name, e.g. "zlib-64m".
for payload in zlib:zlib:mixed bzip2:bzip2:mixed zlib-64m:zlib:single bzip2-64m:bzip2:single; do
  IFS=: read -r name pack kind <<<"$payload"
  if [ $# -eq 0 ] || [[ " $* " == *" $name "* ]]; then report "$name" "$pack" "$kind"; fi
done
if [ $# -eq 0 ] || [[ " $* " == *" quiet "* ]]; then report_quiet; fi
