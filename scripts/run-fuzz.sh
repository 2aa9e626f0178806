#!/usr/bin/env bash
# Runs one fuzz target briefly over its committed seed corpus. New inputs go
# to a scratch folder in the build tree, never into the committed corpus.
set -eu
target=$1 corpus=$2 work=$3
seconds=${TARNIX_FUZZ_SECONDS:-20}
mkdir -p "$work/new"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}
exec "$target" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/new" "$corpus"
