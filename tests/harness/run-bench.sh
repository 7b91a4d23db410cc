#!/bin/sh
# Prints the benchmark figures, one line each:
#   NAME: MEDIAN UNIT (baseline: NAME MEDIAN UNIT, ratio: R)
# first those of the 64-bit build, then those of the 32-bit one (their names
# end in " (x86)", or " (x86, measured under emulation)" where the kernel runs
# no 32-bit code and the emulator runs both figure and baseline), each in
# fresh prefixes of its own build tree. Each figure
# is measured beside its baseline in the same run; machines here are noisy,
# so the ratio is what to read.
#   run-bench.sh BUILD_DIR [BUILD_DIR_X86]
set -eu
HARNESS=$(cd "$(dirname "$0")" && pwd)
. "$HARNESS/fixed-addresses.sh"
. "$HARNESS/i386.sh"
run_with_i386 "$0" "$@"

cleanup() {
  stop_prefixes
  stop_display
  forget_test_user_reach
}

. "$HARNESS/test-home.sh"
use_test_home "$(cd "$1" && pwd)/test-home"

for tree in "$@"; do
  BUILD=$(cd "$tree" && pwd)
  # The second tree is the 32-bit one.
  if [ "$tree" != "$1" ] && why=$(i386_refused); then
    echo "x86 figures $why"
    continue
  fi
  . "$HARNESS/wine-setup.sh"
  trap cleanup EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  [ -n "${DISPLAY_STARTED:-}" ] || { start_wine_display; DISPLAY_STARTED=1; }
  PROFILES=root-1251
  make_prefixes >/dev/null
  for bench in "$HARNESS"/../bench/*.sh; do
    [ -e "$bench" ] && sh "$bench" "$BUILD"
  done
  stop_prefixes
done
