#!/bin/sh
# Runs a Windows test program in the Cyrillic test prefix on a virtual screen
# of its own with 8 bits a pixel, where programs draw on a palette device.
#   on_palette_screen.sh BUILD_DIR PROGRAM [ARGS...]
set -eu
build=$1
shift
harness=$(cd "$(dirname "$0")/../harness" && pwd)
. "$harness/display.sh"
trap stop_display EXIT INT TERM
start_display 1024x768x8
status=0
"$harness/wine-run.sh" "$build" root-1251 "$@" || status=$?
# Wine closes the program's desktop a moment after it ends; the screen stays
# until then, so that no process of the prefix is left on it.
for _ in $(seq 100); do
  grep -qszx "DISPLAY=$DISPLAY" /proc/[0-9]*/environ || break
  sleep 0.1
done
exit "$status"
