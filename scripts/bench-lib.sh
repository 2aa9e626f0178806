# Sourced by the benchmarks, from the top of the tree.
# bench_wine ROOT: starts the Wine fixture under ROOT (stopped at exit) and
# sources wine-lib.sh for it; the caller then makes its prefix (new_prefix).
bench_wine() {
  local root=$1
  mkdir -p "$root"
  scripts/wine-fixture.sh "$root" setup
  export TARNIX_EXIT_HOOK="scripts/wine-fixture.sh '$root' cleanup"
  trap 'eval "$TARNIX_EXIT_HOOK"' EXIT
  export TARNIX_WINE_ROOT="$root" TARNIX_WIN32_DIR="$PWD/build/win32" TARNIX_HOST_DIR="$PWD/build/host"
  export TARNIX_SOURCE_DIR="$PWD"
  source scripts/wine-lib.sh
}
