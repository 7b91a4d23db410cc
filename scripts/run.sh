#!/bin/sh
# Starts the program in the build's own Wine prefix (a Cyrillic Windows, code
# page 1251). With a display, it runs until you close it. Without one, it
# runs on a virtual display, saves a screenshot of its window into the build
# tree, says where, and closes it; it waits for the window as long as the
# program runs (a first start under Wine on a busy machine takes minutes), at
# most TERVALEN_WINDOW_WAIT seconds (600). Where the program ends, or gives
# up, without a window, it says so with what Wine itself said of it.
set -eu
BUILD=$(cd "$1" && pwd)
HARNESS=$(cd "$(dirname "$0")/../tests/harness" && pwd)
. "$HARNESS/fixed-addresses.sh"
. "$HARNESS/wine-setup.sh"

export WINEPREFIX="$WINE_ROOT/app" WINEDEBUG=-all LOCPATH="$WINE_ROOT/locale" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
program="$BUILD/app/Tervalen.exe"

make_locale
# A prefix whose first boot was cut short (a wineboot that ended with 53,
# "could not load kernel32.dll", has been seen on a fresh machine) has a
# drive C: without Windows' own libraries, where no program starts: it is
# made again, and booted as the test run's prefixes are, with retries.
if [ ! -f "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" ]; then
  echo "Preparing a Wine prefix in $WINEPREFIX ..."
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  boot_prefix app
  # Debian's Wine misses its own fonts; the window asks for "MS Sans Serif".
  cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # Without a window manager Wine draws the window frames itself.
  "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
  /usr/lib/wine/wineserver -w
fi

if [ -n "${DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  exec "$WINE" "$program"
fi

trap 'stop_display' EXIT INT TERM
start_wine_display
# Wine's own errors, and nothing else of its, for the reader to see if the
# window does not come.
wine_log="$WINE_ROOT/app-run.log"
WINEDEBUG=-all,err+all "$WINE" "$program" </dev/null >"$wine_log" 2>&1 &
program_pid=$!
window_geometry() {
  info=$(xwininfo -name Tervalen) || return 1
  x=$(echo "$info" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(echo "$info" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(echo "$info" | sed -n 's/.*Width: *//p')
  h=$(echo "$info" | sed -n 's/.*Height: *//p')
  echo "${w}x${h}+${x}+${y}"
}
if ! wait_for_window "$program_pid" "${TERVALEN_WINDOW_WAIT:-600}" window_geometry; then
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  tell_wine_errors "$wine_log"
  exit 1
fi
mkdir -p "$BUILD/screenshots"
save_window_shot "$WINDOW_GEOMETRY" "$BUILD/screenshots/tervalen.png"
echo "Screenshot of the window: $BUILD/screenshots/tervalen.png"
"$WINE" taskkill /im Tervalen.exe >/dev/null 2>&1 || true
/usr/lib/wine/wineserver -w
