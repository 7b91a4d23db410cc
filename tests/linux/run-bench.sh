#!/bin/sh
# Prints the Linux build's benchmark figures, one line each, in the Windows
# figures' form with " (linux)" after the name. The program benchmark runs on
# a virtual display of its own.
set -eu
BUILD=$(cd "$1" && pwd)

. "$(dirname "$0")/../harness/display.sh"
. "$(dirname "$0")/../harness/test-home.sh"
use_test_home "$BUILD/test-home"

trap stop_display EXIT INT TERM
start_display 1600x1200x24
"$BUILD/tests/linux/cover_bench"
"$BUILD/tests/linux/export_bench"
"$BUILD/tests/linux/program_bench"
