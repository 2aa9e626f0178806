#!/usr/bin/env bash
# Build time of `tarnix-pack build` on the benchmark payload (about 200 MiB
# in 2000 files of mixed sizes: half text, three tenths random, a fifth
# zeros, as scripts/benchmark.sh makes it), zlib level 9, on all cores,
# against two references measured in the same run on the same files:
#   - the same build with one thread;
#   - plain single-threaded zlib level 9 of every file (Python's zlib, the
#     same library), the work any builder must do at the least.
# Also the bzip2 build on all cores. Each figure is the best of
# TARNIX_BENCH_RUNS runs (default 3). It fails when what it measures is not
# what it claims: a payload of another size, setups that differ between one
# and all threads, a setup that does not verify, a reference that compressed
# less than it should.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
root=$PWD/build/bench-build
pack=$PWD/build/host/tarnix-pack
stub=$PWD/build/win32/setup.exe
runs=${TARNIX_BENCH_RUNS:-3}
mkdir -p "$root"

if [ ! -f "$root/payload/.complete" ]; then
  rm -rf "$root/payload"
  python3 tests/benchmark/synthetic_payload.py "$root/payload"
  touch "$root/payload/.complete"
fi
files=$(find "$root/payload" -name '*.bin' | wc -l)
bytes=$(find "$root/payload" -name '*.bin' -printf '%s\n' | awk '{s += $1} END {print s}')
[ "$files" = 2000 ] || { echo "benchmark-build: the payload has $files files, not 2000" >&2; exit 1; }
[ "$bytes" -gt $((190 << 20)) ] && [ "$bytes" -lt $((230 << 20)) ] ||
  { echo "benchmark-build: the payload has $bytes bytes, not about 200 MiB" >&2; exit 1; }

for method in zlib bzip2; do
  cat >"$root/$method.toml" <<EOT
[product]
name = "Benchmark"
[setup]
compression = "$method"
[uninstall]
enabled = false
[[files]]
source = "payload/**/*.bin"
EOT
done

timed() {  # timed COMMAND...: wall seconds of one run, with milliseconds
  python3 - "$@" <<'PY'
import subprocess, sys, time
t = time.perf_counter()
r = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)
if r.returncode != 0:
    sys.exit("benchmark-build: %s failed" % " ".join(sys.argv[1:]))
print("%.3f" % (time.perf_counter() - t))
PY
}

best_of() {  # best_of COMMAND...
  local t b=""
  for _ in $(seq "$runs"); do
    sync
    t=$(timed "$@")
    if [ -z "$b" ] || python3 -c "import sys; sys.exit(0 if $t < $b else 1)"; then b=$t; fi
  done
  echo "$b"
}

cores=$(nproc)
all=$(best_of "$pack" build "$root/zlib.toml" -o "$root/all" --stub "$stub" -q -j "$cores")
one=$(best_of "$pack" build "$root/zlib.toml" -o "$root/one" --stub "$stub" -q -j 1)
bz=$(best_of "$pack" build "$root/bzip2.toml" -o "$root/bzip2" --stub "$stub" -q -j "$cores")
cat >"$root/zlib9.py" <<'PY'
import os, sys, zlib
total = 0
for folder, _, names in sorted(os.walk(sys.argv[1])):
    for name in sorted(names):
        if name.endswith(".bin"):
            total += len(zlib.compress(open(os.path.join(folder, name), "rb").read(), 9))
open(sys.argv[2], "w").write(str(total))
PY
ref=$(best_of python3 "$root/zlib9.py" "$root/payload" "$root/zlib9.size")

# What was measured must be what is reported.
cmp -s "$root/all/setup.exe" "$root/one/setup.exe" ||
  { echo "benchmark-build: the builds with 1 and $cores threads differ" >&2; exit 1; }
"$pack" verify "$root/all/setup.exe" >/dev/null || { echo "benchmark-build: the zlib setup does not verify" >&2; exit 1; }
"$pack" verify "$root/bzip2/setup.exe" >/dev/null || { echo "benchmark-build: the bzip2 setup does not verify" >&2; exit 1; }
ours=$(stat -c %s "$root/all/setup.exe")
theirs=$(cat "$root/zlib9.size")
python3 - "$bytes" "$ours" "$theirs" "$all" "$one" "$ref" "$bz" "$cores" "$(stat -c %s "$root/bzip2/setup.exe")" <<'PY'
import sys
b, ours, theirs = map(int, sys.argv[1:4])
all_, one, ref, bz = map(float, sys.argv[4:8])
cores, bzsize = int(sys.argv[8]), int(sys.argv[9])
if not (0.9 * theirs < ours < 1.05 * theirs + (2 << 20)):
    sys.exit("benchmark-build: our zlib setup (%d bytes) is not the size of plain zlib -9 (%d bytes)" % (ours, theirs))
mib = b / 2**20
print("payload             %.1f MiB in 2000 files" % mib)
print("zlib -9, %2d threads %6.2f s  %6.1f MiB/s  setup %.1f MiB" % (cores, all_, mib / all_, ours / 2**20))
print("zlib -9,  1 thread  %6.2f s  %6.1f MiB/s  (%.1fx slower)" % (one, mib / one, one / all_))
print("plain zlib -9       %6.2f s  %6.1f MiB/s  (%.1fx slower), %.1f MiB" % (ref, mib / ref, ref / all_, theirs / 2**20))
print("bzip2, %2d threads   %6.2f s  %6.1f MiB/s  setup %.1f MiB" % (cores, bz, mib / bz, bzsize / 2**20))
PY
