#!/usr/bin/env bash
# Starts (setup) or stops (cleanup) what the Wine tests share: an Xvfb display
# of this run's own and the pristine Wine prefix.
set -euo pipefail
root=$1 action=$2
mkdir -p "$root"
case "$action" in
  setup)
    if [ -f "$root/xvfb.pid" ] && kill -0 "$(cat "$root/xvfb.pid")" 2>/dev/null; then
      :
    else
      # A display number no other X server on this machine uses.
      for n in $(seq 101 199); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { display=":$n"; break; }
      done
      setsid Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$root/xvfb.log" 2>&1 &
      echo $! >"$root/xvfb.pid"
      echo "$display" >"$root/display"
      for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X${display#:}" ] && break
        sleep 0.1
      done
    fi
    if [ ! -f "$root/pristine/system.reg" ]; then
      rm -rf "$root/pristine"
      DISPLAY=$(cat "$root/display") WINEPREFIX="$root/pristine" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=" wineboot -i >"$root/wineboot.log" 2>&1
      WINEPREFIX="$root/pristine" wineserver -w
      # Wine links the profile's Desktop, Documents and so on to the Unix home
      # folder; tests must write inside their prefix only.
      find "$root/pristine/drive_c/users" -maxdepth 2 -type l | while read -r link; do
        rm "$link" && mkdir "$link"
      done
    fi
    # There is no window manager on the test display: Wine would wait two
    # seconds for one whenever a captioned window is hidden. Unmanaged
    # windows are placed and hidden by Wine alone.
    if [ ! -f "$root/pristine/unmanaged" ]; then
      DISPLAY=$(cat "$root/display") WINEPREFIX="$root/pristine" WINEDEBUG=-all \
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      WINEPREFIX="$root/pristine" wineserver -w
      touch "$root/pristine/unmanaged"
    fi
    # A program that crashes under test ends with the crash's report on
    # stderr: Wine's debugger would otherwise show its dialog on the test
    # display and wait for a click that never comes, until the time-out.
    if [ ! -f "$root/pristine/no-crash-dialog" ]; then
      DISPLAY=$(cat "$root/display") WINEPREFIX="$root/pristine" WINEDEBUG=-all \
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
      WINEPREFIX="$root/pristine" wineserver -w
      touch "$root/pristine/no-crash-dialog"
    fi
    ;;
  cleanup)
    if [ -f "$root/xvfb.pid" ]; then
      kill "$(cat "$root/xvfb.pid")" 2>/dev/null || true
      rm -f "$root/xvfb.pid" "$root/display"
    fi
    ;;
esac
