#!/bin/sh
# Prints the Linux build's benchmark figures, one line each, in the Windows
# figures' form with " (linux)" after the name. The program benchmark runs on
# a virtual display of its own.
set -eu
BUILD=$(cd "$1" && pwd)

for n in $(seq 141 190); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  trap 'kill "$XVFB_PID" 2>/dev/null || true' EXIT INT TERM
  export DISPLAY=":$n"
  break
done
for _ in $(seq 100); do
  [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break
  sleep 0.1
done
"$BUILD/tests/linux/cover_bench"
"$BUILD/tests/linux/export_bench"
"$BUILD/tests/linux/program_bench"
