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

# grep_all [OPTIONS] PATTERN: grep -q that reads its input to the end. Under
# pipefail, `producer | grep -q` fails now and then: grep stops at the first
# match, and a producer still writing dies of SIGPIPE, which fails the pipe.
grep_all() { grep "$@" >/dev/null; }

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

# build_setup MANIFEST DIR [OPTIONS]: `tarnix-pack build` of a manifest in
# words into DIR, on the setup.exe stub.
build_setup() {
  local manifest=$1 dir=$2
  shift 2
  "$TARNIX_HOST_DIR/tarnix-pack" build "$manifest" -o "$dir" --stub "$TARNIX_WIN32_DIR/setup.exe" -q "$@"
}

# pack_setup MANIFEST OUTPUT [OPTIONS]: the same, as the file OUTPUT, with
# its volumes beside it under OUTPUT's stem (NAME.D01, ...).
pack_setup() {
  local manifest=$1 out=$2 built f
  shift 2
  built="$out.build"
  rm -rf "$built"
  build_setup "$manifest" "$built" "$@" || { rm -rf "$built"; return 1; }
  for f in "$built"/*; do
    case "$f" in
      *.[Dd][0-9][0-9]) mv "$f" "${out%.*}.${f##*.}" ;;
      *) mv "$f" "$out" ;;
    esac
  done
  rm -rf "$built"
}

# programs, desktop: the Unix paths of the prefix user's Start-menu Programs
# folder and desktop.
programs() { find "$WINEPREFIX/drive_c/users" -ipath '*/start menu/programs' -type d | head -n 1; }
desktop() { find "$WINEPREFIX/drive_c/users" -maxdepth 2 -iname desktop -type d | head -n 1; }
# installed_listing UNIX_FOLDER: the files below the folder (but its
# uninstall.exe) and the shortcuts in the Start menu and on the desktop, one a
# line ("files/...", "menu/...", "desktop/..."), sorted.
installed_listing() {
  wineserver -w
  {
    [ ! -d "$1" ] || (cd "$1" && find . -type f ! -name uninstall.exe | sed 's|^\./|files/|')
    (cd "$(programs)" && find . -iname '*.lnk' | sed 's|^\./|menu/|')
    (cd "$(desktop)" && find . -iname '*.lnk' | sed 's|^\./|desktop/|')
  } | sort
}

# reg_value 'HKLM\Key' NAME: the data of a registry value, or nothing.
reg_value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  /, ""); print }'
}

uninstall_listing() {  # uninstall_listing UNIX_PATH IMAGE_SIZE
  python3 "$TARNIX_SOURCE_DIR/tests/tools/uninstall_data.py" "$1" "$2"
}

# shot_server DIR: while it runs, every DIR/NAME.want that the driver makes
# becomes a screenshot DIR/NAME.png of the whole display, then DIR/NAME.done.
shot_server() {
  local dir=$1 want name
  while :; do
    for want in "$dir"/*.want; do
      [ -e "$want" ] || continue
      name=${want%.want}
      import -display "$DISPLAY" -window root "$name.png" >/dev/null 2>&1 || true
      rm -f "$want"
      touch "$name.done"
    done
    sleep 0.05
  done
}

# wizard SCRIPT SHOTS PROGRAM [ARGS]: goes through the wizard of PROGRAM (a
# Windows path) step by step as the file SCRIPT says (see
# tests/driver/wizard_driver.cpp); SHOTS is a folder for the screenshots the
# script asks for, or - for none. Prints the driver's report.
wizard() {
  local script=$1 shots=$2 server="" wshots=-
  shift 2
  if [ "$shots" != - ]; then
    mkdir -p "$shots"
    rm -f "$shots"/*.want "$shots"/*.done
    shot_server "$shots" &
    server=$!
    wshots=$(winepath -w "$shots" 2>/dev/null)
  fi
  wine "$TARNIX_WIN32_DIR/test-driver.exe" wizard 120000 "$(winepath -w "$script" 2>/dev/null)" \
    "$wshots" -- "$@" | tr -d '\r' || true
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -f "$shots"/*.done
  fi
}

# expect_steps OUTPUT: fails unless every step of the driver's report passed.
expect_steps() {
  if grep -q '^fail:' <<<"$1" || ! grep -q '^exit:' <<<"$1"; then fail "the wizard did not go as expected: $1"; fi
}

# attach_wizard SCRIPT [HANDSHAKES]: the same for a setup that is already
# running or about to start (a relaunched copy). HANDSHAKES is the Unix
# folder where the script's shot and signal steps ask for something; the
# caller answers them. Prints the driver's report.
attach_wizard() {
  local where=-
  [ -z "${2:-}" ] || where=$(winepath -w "$2" 2>/dev/null)
  wine "$TARNIX_WIN32_DIR/test-driver.exe" attach 120000 "$(winepath -w "$1" 2>/dev/null)" "$where" |
    tr -d '\r' || true
}

# leave_wizard PROGRAM [ARGS]: starts a setup and leaves its wizard at the
# first page with Cancel, as a user who changed their mind; prints the
# driver's report.
leave_wizard() {
  local steps="$WINEPREFIX/drive_c/leave.steps"
  printf '%s\n' 'wait 1000' 'click 2' 'box 6' 'box 1' 'wait 100' 'click 2' >"$steps"
  wizard "$steps" - "$@"
}

# own_display [DEPTH]: starts an Xvfb display of this test's own (1024x768,
# depth 24 unless given) and points DISPLAY at it, so that no other test's
# windows reach its screenshots. It is stopped when the test ends.
own_display() {
  local depth=${1:-24} fifo number
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  setsid Xvfb -displayfd 3 -screen 0 "1024x768x$depth" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  own_xvfb_pid=$!
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  [ -n "$number" ] || fail "Xvfb at depth $depth did not start"
  export DISPLAY=":$number"
  TARNIX_EXIT_HOOK="${TARNIX_EXIT_HOOK:+$TARNIX_EXIT_HOOK; }kill $own_xvfb_pid 2>/dev/null || true"
}

# screenshot PATH: the whole screen of $DISPLAY as an image file.
screenshot() {
  import -display "$DISPLAY" -window root "$1"
}

# pixel SHOT X Y: the colour at (X, Y) as RRGGBB.
pixel() {
  convert "$1" -crop "1x1+$2+$3" -depth 8 txt: | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | tail -n 1
}

# check_pixels SHOT EXPECTED: every "X Y RRGGBB" line of EXPECTED matches.
check_pixels() {
  python3 "$TARNIX_SOURCE_DIR/tests/tools/pixels.py" check "$1" "$2"
}

# colour_box SHOT RRGGBB X Y W H: "left top right bottom" of the pixels of
# exactly that colour inside the region, or "none".
colour_box() {
  python3 "$TARNIX_SOURCE_DIR/tests/tools/pixels.py" box "$@"
}
