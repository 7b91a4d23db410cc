#!/bin/sh
# Runs the Linux build's tests on a virtual display of their own, wide enough
# for the window at twice the scale; ctest's summary ends the output. Every
# test makes its own home folder. Run as root, the tests run the program as
# an unprivileged reader, the harness's test account (desktop.py).
set -eu
BUILD=$(cd "$1" && pwd)

. "$(dirname "$0")/../harness/display.sh"
. "$(dirname "$0")/../harness/test-home.sh"
. "$(dirname "$0")/../harness/test-user.sh"
use_test_home "$BUILD/test-home"
cleanup() {
  stop_display
  forget_test_user_reach
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [ "$(id -u)" -eq 0 ]; then
  make_test_user
  # It runs the build's programs, puts the file layer under them, and runs
  # some tests' own scripts from the sources.
  let_test_user_reach "$BUILD"
  let_test_user_reach "$(cd "$(dirname "$0")/../.." && pwd)"
  export TERVALEN_TEST_USER="$TEST_USER"
fi

# -ac: the reader's programs use the display too.
start_display 2560x1600x24 -ac
cd "$BUILD"
ctest --output-on-failure
