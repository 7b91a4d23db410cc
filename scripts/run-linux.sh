#!/bin/sh
# Starts the native Linux program. With a display, it runs until you close
# it. Without one, it runs on a virtual display in a throwaway home, saves a
# screenshot of its window into the build tree, says where, and closes it.
set -eu
BUILD=$(cd "$1" && pwd)
program="$BUILD/app/tervalen"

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
HOME=$home XDG_RUNTIME_DIR=$home/runtime "$program" </dev/null >/dev/null 2>&1 &
PROGRAM_PID=$!
window=""
for _ in $(seq 200); do
  window=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" --name '^Tervalen$' 2>/dev/null || true)
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "The window did not appear." >&2
  exit 1
fi
eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$BUILD/screenshots"
save_window_shot "${WIDTH}x${HEIGHT}+${X}+${Y}" "$BUILD/screenshots/tervalen.png"
echo "Screenshot of the window: $BUILD/screenshots/tervalen.png"
