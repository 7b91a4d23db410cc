#!/bin/sh
# Runs the Linux build's tests on a virtual display of their own, wide enough
# for the window at twice the scale; ctest's summary ends the output. Every
# test makes its own home folder.
set -eu
BUILD=$(cd "$1" && pwd)

. "$(dirname "$0")/../harness/display.sh"
. "$(dirname "$0")/../harness/test-home.sh"
use_test_home "$BUILD/test-home"

trap stop_display EXIT INT TERM
start_display 2560x1600x24
cd "$BUILD"
ctest --output-on-failure
