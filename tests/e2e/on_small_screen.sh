#!/bin/sh
# Runs a Windows test program on a screen of 1024 x 768, in a Cyrillic Wine
# prefix of its own made for the run: Wine takes a prefix's monitor layout
# from the display of its first program and keeps it while its server runs,
# so the shared test prefixes cannot show a smaller screen.
#   on_small_screen.sh BUILD_DIR PROGRAM [ARGS...]
set -eu
build=$(cd "$1" && pwd)
shift
wine=/usr/lib/wine/wine64
prefix=$build/wine/small-screen
rm -rf "$prefix"
mkdir -p "$prefix"
# Numbers above those of the harness's own display and the palette screen's.
for n in $(seq 191 240); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  cleanup() {
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    kill "$xvfb" 2>/dev/null || true
  }
  trap cleanup EXIT INT TERM
  for _ in $(seq 100); do
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      export WINEPREFIX="$prefix" WINEDEBUG=-all DISPLAY=":$n" LOCPATH="$build/wine/locale"
      export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 TERVALEN_TEST_CODE_PAGE=1251
      "$wine" wineboot -i </dev/null >/dev/null 2>&1
      /usr/lib/wine/wineserver -w
      cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
      /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
      status=0
      "$wine" "$@" || status=$?
      exit "$status"
    fi
    sleep 0.1
  done
  kill "$xvfb" 2>/dev/null || true
  trap - EXIT INT TERM
done
echo "could not start a 1024x768 Xvfb" >&2
exit 1
