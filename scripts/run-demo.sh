#!/usr/bin/env bash
# The main job: builds the project and the demo product's setup, and runs
# the setup under Wine in a prefix of its own (build/demo/wine/prefix).
# With a display (DISPLAY set), the wizard opens for you. Without one, the
# setup runs under Xvfb and goes through every page as a user would,
# leaving a screenshot of each page in build/demo/screenshots/; then it
# prints where the product was installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
bash scripts/build-demo.sh
root="$PWD/build/demo/wine"
shots="$PWD/build/demo/screenshots"
export TARNIX_WINE_ROOT="$root" TARNIX_WIN32_DIR="$PWD/build/win32" TARNIX_HOST_DIR="$PWD/build/host"
export TARNIX_SOURCE_DIR="$PWD"
if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  user_display=$DISPLAY
fi
scripts/wine-fixture.sh "$root" setup
export TARNIX_EXIT_HOOK="scripts/wine-fixture.sh '$root' cleanup"
# The installed demo stays in its prefix to be looked at.
export TARNIX_KEEP_PREFIX=1
source scripts/wine-lib.sh
new_prefix prefix
mkdir -p "$(drive_c setup)"
cp build/demo/setup.exe "$(drive_c setup)/setup.exe"
echo "setup.exe: $(stat -c %s build/win32/setup.exe) bytes; the demo's setup: $(stat -c %s build/demo/setup.exe) bytes"

if [ -n "${user_display:-}" ]; then
  echo "The wizard opens on your display; the run ends when you close it."
  DISPLAY=$user_display wine 'C:\setup\setup.exe' || true
else
  rm -rf "$shots"
  steps="$(drive_c setup)/demo.steps"
  cat >"$steps" <<'STEPS'
wait 1000 Welcome
shot 0-welcome
click 1
wait 1046 Information
shot 1-information
click 1
wait 1002
check 1002 1
shot 2-licence
click 1
wait 1004
shot 3-folder
click 1
box 6 does not exist
wait 1023 Full installation
shot 7-components
click 1
wait 1025
shot 9-start-menu
click 1
wait 1046 Additional Tasks
shot 8-tasks
click 1
wait 1046 Ready
shot 4-ready
click 1
wait 1000 Completing
shot 6-finish
check 1015 0
click 1
wait 100
shot 10-closing
click 2
STEPS
  out=$(wizard "$steps" "$shots" 'C:\setup\setup.exe')
  grep -E '^(box|fail|exit):' <<<"$out" || true
  expect_steps "$out"
  echo "screenshots of every page: $shots"
fi
folder=$(reg_value 'HKLM\Software\Tarnix Demo' InstallDir)
[ -n "$folder" ] || { echo "the demo was not installed"; exit 0; }
echo "installed into $folder (in the prefix $WINEPREFIX):"
(cd "$(drive_c "$(tr '\\' / <<<"${folder#C:\\}")")" && find . -print | sort | sed 's/^/  /')
