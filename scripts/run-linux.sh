#!/bin/sh
# Starts the native Linux program. With a display, it runs until you close
# it. Without one, it runs on a virtual display in a throwaway home, saves a
# screenshot of its window into the build tree, says where, and closes it.
# It waits for the window as long as the program runs, at most
# TERVALEN_WINDOW_WAIT seconds (600).
set -eu
BUILD=$(cd "$1" && pwd)
program="$BUILD/app/tervalen"
WINDOW_WAIT=${TERVALEN_WINDOW_WAIT:-600}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${CI:-}" ]; then
  exec "$program"
fi

. "$(dirname "$0")/../tests/harness/display.sh"
home=$(mktemp -d)
cleanup() {
  [ -n "${PROGRAM_PID:-}" ] && kill "$PROGRAM_PID" 2>/dev/null
  stop_display
  rm -rf "$home"
}
trap cleanup EXIT INT TERM
start_display 1600x1200x24
mkdir -m 700 "$home/runtime"
HOME=$home XDG_RUNTIME_DIR=$home/runtime "$program" </dev/null >/dev/null 2>"$home/errors" &
PROGRAM_PID=$!
window_geometry() {
  window=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" --name '^Tervalen$' | head -n 1)
  [ -n "$window" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  echo "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
if ! wait_for_window "$PROGRAM_PID" "$WINDOW_WAIT" window_geometry; then
  kill -0 "$PROGRAM_PID" 2>/dev/null || PROGRAM_PID=
  cat "$home/errors" >&2
  exit 1
fi
mkdir -p "$BUILD/screenshots"
save_window_shot "$WINDOW_GEOMETRY" "$BUILD/screenshots/tervalen.png"
echo "Screenshot of the window: $BUILD/screenshots/tervalen.png"
