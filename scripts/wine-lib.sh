# Helpers for tests that run programs under Wine. Source it; it expects
#   TARNIX_WINE_ROOT  folder of the pristine prefix and the per-test prefixes
#   TARNIX_WIN32_DIR  the Win32 build tree
# Each test works in a copy of the pristine prefix of its own and stops only
# its own wineserver. TARNIX_EXIT_HOOK, when set, runs at exit after that.
set -euo pipefail
# A command that stops a scenario says which one it was.
trap 'echo "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND" >&2' ERR
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
if [ -z "${DISPLAY:-}" ] && [ -f "$TARNIX_WINE_ROOT/display" ]; then
  DISPLAY=$(cat "$TARNIX_WINE_ROOT/display")
  export DISPLAY
fi

# Folders of a prefix that hold Wine's own program images: nine tenths of its
# size. Copies share them as hard links; neither Wine nor the installer ever
# writes into an existing file there (files are replaced by renaming), and a
# test that adds a file adds a new name of its own.
shared_prefix_folders=(drive_c/windows/system32 drive_c/windows/winsxs)

# copy_prefix FROM TO: a copy whose changes never reach FROM.
copy_prefix() {
  local from=$1 to=$2 folder excludes=()
  for folder in "${shared_prefix_folders[@]}"; do excludes+=(--exclude="./$folder"); done
  mkdir -p "$to"
  tar -C "$from" "${excludes[@]}" -cf - . | tar -C "$to" -xf -
  for folder in "${shared_prefix_folders[@]}"; do
    [ ! -d "$from/$folder" ] || cp -al "$from/$folder" "$to/$folder"
  done
}

# new_prefix NAME: makes $WINEPREFIX a fresh copy of the pristine prefix. The
# copy is removed when the test passes and kept for a look when it fails.
new_prefix() {
  export WINEPREFIX="$TARNIX_WINE_ROOT/run/$1"
  rm -rf "$WINEPREFIX"
  mkdir -p "$TARNIX_WINE_ROOT/run"
  copy_prefix "$TARNIX_WINE_ROOT/pristine" "$WINEPREFIX"
  trap 'end_prefix $?; eval "${TARNIX_EXIT_HOOK:-}"' EXIT
}

end_prefix() {  # end_prefix EXIT_STATUS
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  if [ "${1:-1}" = 0 ] && [ -z "${TARNIX_KEEP_PREFIX:-}" ]; then rm -rf "$WINEPREFIX"; fi
}

# drive_c PATH: the Unix path of C:\PATH in the current prefix.
drive_c() { echo "$WINEPREFIX/drive_c/$1"; }

# set_windows_version VERSION: win95, win98, winme, nt40, win2k, winxp, ...
set_windows_version() {
  wine reg add 'HKCU\Software\Wine' /v Version /d "$1" /f >/dev/null
  wineserver -w
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

expect_line() {  # expect_line OUTPUT LINE
  grep -qxF -- "$2" <<<"$1" || fail "expected the line '$2' in: $1"
}

# harness SETUP ANSWERS [SWITCHES]: runs the installation harness on a setup
# file (a Windows path) through the driver, which answers the message boxes.
harness() {
  local setup=$1 answers=$2
  shift 2
  wine "$TARNIX_WIN32_DIR/test-driver.exe" run 120000 "$answers" -- \
    "$TARNIX_WIN32_DIR/install-harness.exe" "$setup" "$@" | tr -d '\r'
}

# pack MANIFEST OUTPUT: a setup file from a manifest, on the setup.exe stub.
pack() {
  "$TARNIX_HOST_DIR/tarnix-pack" "$1" "$TARNIX_WIN32_DIR/setup.exe" "$2"
}

# build_setup MANIFEST DIR [OPTIONS]: `tarnix-pack build` of a manifest in
# words into DIR, on the setup.exe stub.
build_setup() {
  local manifest=$1 dir=$2
  shift 2
  "$TARNIX_HOST_DIR/tarnix-pack" build "$manifest" -o "$dir" --stub "$TARNIX_WIN32_DIR/setup.exe" -q "$@"
}

# reg_value 'HKLM\Key' NAME: the data of a registry value, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}

uninstall_listing() {  # uninstall_listing UNIX_PATH IMAGE_SIZE
  python3 "$TARNIX_SOURCE_DIR/tests/tools/uninstall_data.py" "$1" "$2"
}
