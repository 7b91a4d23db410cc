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
. "$(dirname "$0")/../harness/display.sh"
cleanup() {
  WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  stop_display
}
trap cleanup EXIT INT TERM
start_display 1024x768x24
export WINEPREFIX="$prefix" WINEDEBUG=-all LOCPATH="$build/wine/locale"
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8 TERVALEN_TEST_CODE_PAGE=1251
"$wine" wineboot -i </dev/null >/dev/null 2>&1
/usr/lib/wine/wineserver -w
cp /usr/share/wine/fonts/* "$prefix/drive_c/windows/Fonts/"
/usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
status=0
"$wine" "$@" || status=$?
exit "$status"
