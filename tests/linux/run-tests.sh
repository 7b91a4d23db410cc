#!/bin/sh
# Runs the Linux build's tests on a virtual display of their own, wide enough
# for the window at twice the scale; ctest's summary ends the output. Every
# test makes its own home folder.
set -eu
BUILD=$(cd "$1" && pwd)

for n in $(seq 141 190); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT INT TERM
  for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && break
    sleep 0.1
  done
  export DISPLAY=":$n"
  break
done
if [ -z "${XVFB_PID:-}" ] || [ ! -e "/tmp/.X11-unix/X${DISPLAY#:}" ]; then
  echo "could not start Xvfb" >&2
  exit 1
fi
cd "$BUILD"
ctest --output-on-failure
