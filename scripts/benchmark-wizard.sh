#!/usr/bin/env bash
# The wizard under Wine: the time from starting setup.exe to its first page
# for a small Package and for one of about 200 MiB (nothing of the file data
# may be read before the first page, so the two must be alike), the
# processor time an open, idle wizard uses over 10 s (from /proc), and a
# whole installation of the 200 MiB payload through the wizard's progress
# page against the installation harness on the same setup file. Each figure
# is the best of TARNIX_BENCH_RUNS runs (default 3).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
root="$PWD/build/bench-wizard"
source scripts/bench-lib.sh
bench_wine "$root"
new_prefix bench
dir=$(drive_c packages)
target=$(drive_c Installed)
hand="$WINEPREFIX/handshakes"
mkdir -p "$dir" "$hand"
runs=${TARNIX_BENCH_RUNS:-3}

# The payload of the installation benchmark, with the default theme and the
# pages welcome, progress and finish.
python3 - >"$dir/large.toml" <<'PY'
import random
rng = random.Random(7)
print('[product]\nname = "Tarnix Benchmark"\ntitle = "Benchmark"\n[install-folder]\ndefault = \'C:\\Installed\\\'')
print('[setup]\npages = ["welcome", "progress", "finish"]\n[uninstall]\nenabled = false')
sizes = [rng.randint(1024, 80 * 1024) for _ in range(1835)]
sizes += [rng.randint(256 * 1024, 768 * 1024) for _ in range(150)]
sizes += [rng.randint(2 << 20, 4 << 20) for _ in range(15)]
kinds = ["text", "text", "text", "text", "text", "random", "random", "random", "zeros", "zeros"]
for i, size in enumerate(sizes):
    print('[[files]]\nname = \'d%02d\\f%04d.bin\'\ntest = { size = %d, kind = "%s", seed = %d }'
          % (i % 50, i, size, kinds[i % len(kinds)], i + 1))
PY
pack_setup "$dir/large.toml" "$dir/large.exe"
pack_setup "$TARNIX_SOURCE_DIR/tests/e2e/sample.toml" "$dir/small.exe"
bytes=$(python3 -c "import re,sys; print(sum(int(m) for m in re.findall(r'size = (\d+)', open(sys.argv[1]).read())))" "$dir/large.toml")

now() { date +%s.%N; }
# handshake NAME: waits for the driver's NAME.want and prints the time.
handshake_time() {
  while [ ! -e "$hand/$1.want" ]; do sleep 0.005; done
  now
}
answer() { rm -f "$hand/$1.want"; touch "$hand/$1.done"; }
cpu_ticks() {  # cpu_ticks PID: user + system time in clock ticks
  awk '{ print $14 + $15 }' "/proc/$1/stat"
}
setup_pid() {  # the Wine process of the setup file named $1
  pgrep -f "packages.$1" | head -n 1
}

first_page() {  # first_page NAME [idle]: seconds to the first page
  local name=$1 idle=${2:-} start t pid before after
  rm -f "$hand"/*
  printf '%s\n' 'wait 1000 Welcome' 'signal first' 'click 2' 'box 6' 'box 1' 'wait 100' 'click 2' >"$WINEPREFIX/first.steps"
  start=$(now)
  wine "$TARNIX_WIN32_DIR/test-driver.exe" wizard 120000 "$(winepath -w "$WINEPREFIX/first.steps" 2>/dev/null)" \
    "$(winepath -w "$hand" 2>/dev/null)" -- "C:\\packages\\$name.exe" >"$WINEPREFIX/first.out" 2>&1 &
  local driver=$!
  t=$(handshake_time first)
  echo "$t - $start" | bc >"$WINEPREFIX/first.time"
  if [ -n "$idle" ]; then
    pid=$(setup_pid "$name.exe")
    before=$(cpu_ticks "$pid")
    sleep 10
    after=$(cpu_ticks "$pid")
    echo "$((after - before))" >"$WINEPREFIX/idle.ticks"
  fi
  answer first
  wait "$driver"
  grep -q '^exit: 0' "$WINEPREFIX/first.out" || { cat "$WINEPREFIX/first.out"; fail "the wizard did not end well"; }
  cat "$WINEPREFIX/first.time"
}

through_wizard() {  # seconds from Next on the welcome page to the finish page
  rm -rf "$target" && mkdir -p "$target" && sync
  rm -f "$hand"/*
  printf '%s\n' 'wait 1000 Welcome' 'signal go' 'click 1' 'wait 1000 Completing' 'signal done' 'click 1' 'wait 100' 'click 2' \
    >"$WINEPREFIX/install.steps"
  wine "$TARNIX_WIN32_DIR/test-driver.exe" wizard 300000 "$(winepath -w "$WINEPREFIX/install.steps" 2>/dev/null)" \
    "$(winepath -w "$hand" 2>/dev/null)" -- 'C:\packages\large.exe' >"$WINEPREFIX/install.out" 2>&1 &
  local driver=$! start end
  handshake_time go >/dev/null
  start=$(now)
  answer go
  end=$(handshake_time done)
  answer done
  wait "$driver"
  grep -q '^exit: 0' "$WINEPREFIX/install.out" || { cat "$WINEPREFIX/install.out"; fail "the installation failed"; }
  [ "$(find "$target" -type f | wc -l)" = 2000 ] || fail "not every file was installed"
  echo "$end - $start" | bc
}

through_harness() {
  rm -rf "$target" && mkdir -p "$target" && sync
  local start end out
  start=$(now)
  out=$(harness 'C:\packages\large.exe' -)
  end=$(now)
  expect_line "$out" "exit: 0"
  # Every file must be new: a run that replaced files would time the wrong thing.
  [ "$(grep -c '^outcome: .* 25$' <<<"$out")" -ge 2000 ] || fail "the harness did not install 2000 new files"
  echo "$end - $start" | bc
}

best() { sort -g | head -n 1; }

first_page small >/dev/null  # warms the prefix and the file cache
small=$(for _ in $(seq "$runs"); do first_page small; done | best)
large=$(for _ in $(seq "$runs"); do first_page large; done | best)
first_page large idle >/dev/null
idle=$(cat "$WINEPREFIX/idle.ticks")
wizard_s=() harness_s=()
for _ in $(seq "$runs"); do
  wizard_s+=("$(through_wizard)")
  harness_s+=("$(through_harness)")
done
w=$(printf '%s\n' "${wizard_s[@]}" | best)
h=$(printf '%s\n' "${harness_s[@]}" | best)
mib=$(echo "scale=1; $bytes / 1048576" | bc)
printf 'first page, small Package:  %.2f s (best of %d)\n' "$small" "$runs"
printf 'first page, %s MiB Package: %.2f s\n' "$mib" "$large"
printf 'idle wizard over 10 s:      %s clock ticks of processor time (%s per second)\n' "$idle" "$(getconf CLK_TCK)"
printf 'through the wizard:         %.2f s, %.1f MiB/s\n' "$w" "$(echo "$bytes / 1048576 / $w" | bc -l)"
printf 'through the harness:        %.2f s, %.1f MiB/s (the harness run includes its start)\n' "$h" "$(echo "$bytes / 1048576 / $h" | bc -l)"
printf 'wizard / harness:           %.2f\n' "$(echo "$h / $w" | bc -l)"
