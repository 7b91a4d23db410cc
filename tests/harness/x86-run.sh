#!/bin/sh
# Runs one test of the 32-bit program, or reports it skipped (exit 77, which
# ctest takes as a skip) with one line that says why, on a machine whose
# kernel runs no 32-bit x86 code.
#   x86-run.sh COMMAND [ARGS...]
set -eu
. "$(dirname "$0")/i386.sh"
i386_refused && exit 77
exec "$@"
