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

home=$(mktemp -d)
cleanup() {
  [ -n "${PROGRAM_PID:-}" ] && kill "$PROGRAM_PID" 2>/dev/null
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  rm -rf "$home"
}
trap cleanup EXIT INT TERM
for n in $(seq 141 190); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$n"
  break
done
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
  sleep 0.1
done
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
sleep 1  # let the cover's first paint finish
mkdir -p "$BUILD/screenshots"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$BUILD/screenshots/tervalen.png"
echo "Screenshot of the window: $BUILD/screenshots/tervalen.png"
