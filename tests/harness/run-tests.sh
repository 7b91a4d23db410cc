#!/bin/sh
# Runs every test: prepares fresh Wine prefixes and a virtual display for this
# run, then hands over to ctest, whose summary ends the output. The 64-bit
# tree's ctest also runs the 32-bit tree's programs (BUILD_X86, by default
# BUILD-x86), in the same prefixes.
#   run-tests.sh BUILD [BUILD_X86]
set -eu
BUILD=$(cd "$1" && pwd)
BUILD_X86=${2:-$BUILD-x86}
HARNESS=$(cd "$(dirname "$0")" && pwd)
. "$HARNESS/fixed-addresses.sh"
. "$HARNESS/i386.sh"
run_with_i386 "$0" "$@"
. "$HARNESS/wine-setup.sh"
. "$HARNESS/test-home.sh"
use_test_home "$BUILD/test-home"

cleanup() {
  [ -n "${WATCHER_PID:-}" ] && kill "$WATCHER_PID" 2>/dev/null
  stop_prefixes
  stop_display
  forget_test_user_reach
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

start_wine_display
# Screenshots the tests ask for land here, with the results.
export TERVALEN_SHOT_DIR="$BUILD/screenshots"
mkdir -p "$TERVALEN_SHOT_DIR"
chmod 1777 "$TERVALEN_SHOT_DIR"
"$HARNESS/shot-watcher.sh" "$TERVALEN_SHOT_DIR" </dev/null >/dev/null 2>&1 &
WATCHER_PID=$!
echo "Preparing Wine prefixes in $BUILD/wine ..."
make_prefixes
if [ "$(id -u)" -eq 0 ] && [ -d "$BUILD_X86" ]; then
  let_test_user_reach "$(cd "$BUILD_X86" && pwd)"
fi
# ctest shows no output of a skipped test: say once how the 32-bit runs
# run, or why they are skipped.
i386_refused || i386_how
cd "$BUILD"
ctest --output-on-failure
