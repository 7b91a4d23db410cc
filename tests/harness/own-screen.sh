#!/bin/sh
# Runs a Windows test program on a virtual screen of its own, in a Cyrillic
# Wine prefix of its own made for the run and removed after it: Wine takes a
# prefix's monitor layout and colour depth from the display of its first
# program and keeps them while its server runs, so the shared test prefixes
# cannot show another screen.
#   own-screen.sh BUILD_DIR SCREEN PROGRAM [ARGS...]
# SCREEN is WIDTHxHEIGHTxDEPTH, as Xvfb takes it.
set -eu
build=$(cd "$1" && pwd)
screen=$2
shift 2
wine=/usr/lib/wine/wine64
mkdir -p "$build/wine"
prefix=$(mktemp -d "$build/wine/screen-$screen-XXXXXX")
. "$(dirname "$0")/display.sh"
cleanup() {
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  stop_display
  rm -rf "$prefix"
}
trap cleanup EXIT INT TERM
start_display "$screen"
export WINEPREFIX="$prefix" WINEDEBUG=-all LOCPATH="$build/wine/locale"
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 TERVALEN_TEST_CODE_PAGE=1251
"$wine" wineboot -i </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver -w
cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
status=0
"$wine" "$@" || status=$?
exit "$status"
