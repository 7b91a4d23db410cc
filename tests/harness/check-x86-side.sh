#!/bin/sh
# Whether this run can test the 32-bit program: its build tree holds the
# program and its tests, and the prefixes can run 32-bit programs. Without
# this, a missing Wine 32-bit side would pass those tests: a 32-bit program
# that cannot start ends with 0 and says nothing. On a machine whose kernel
# runs no 32-bit x86 code, the runs are skipped (exit 77) once the build is
# found complete.
#   check-x86-side.sh BUILD_DIR X86_BUILD_DIR PROFILE...
set -eu
build=$1 x86=$2
shift 2
. "$(dirname "$0")/i386.sh"
status=0
for file in app/Tervalen.exe tests/unit_tests.exe tests/resources_tests.exe tests/export_tests.exe tests/e2e_tests.exe \
    tests/TERVALEN.TEST.exe; do
  if [ ! -f "$x86/$file" ]; then
    echo "32-bit build: $x86/$file is missing (make build makes both trees)"
    status=1
  fi
done
[ "$status" -eq 0 ] || exit "$status"
i386_refused && exit 77
for profile in "$@"; do
  if [ ! -f "$build/wine/$profile/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "prefix $profile cannot run 32-bit programs (no windows/syswow64/kernel32.dll):" \
      "install wine32:i386 (scripts/install-deps.sh) and run the tests again, which makes new prefixes"
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "32-bit build in $x86; prefixes $* run 32-bit programs"
exit "$status"
