# Sourced: whether, and how, this machine runs the 32-bit program.
#
# Some kernels are built without 32-bit x86 support. They refuse every i386
# program, Wine's own 32-bit loader included, with "Exec format error" (the
# exec itself fails with ENOEXEC). There Debian's qemu user-mode emulator runs
# Wine's 32-bit side, registered for the test run alone (i386-emulated.py).
# Elsewhere a missing 32-bit side is a fault of the set-up and must fail, not
# skip.
#
# run_with_i386 SCRIPT [ARGS...]
#   Called first by a harness script with its own command line (HARNESS set):
#   where the kernel refuses i386 code and an emulator that runs Wine is
#   installed, runs the script again with the emulator registered for it and
#   everything it starts; where the emulator is missing or cannot be
#   registered, notes why for i386_refused and returns.
# i386_refused
#   Succeeds, and prints one line that says why, when the 32-bit program
#   cannot run here: the kernel refuses Wine's 32-bit loader as a format it
#   cannot execute, and no emulator runs it for this run. Fails otherwise
#   (the loader runs, natively or emulated, or is missing, or fails in some
#   other way).
# i386_how
#   Prints one line saying that 32-bit programs run under the emulator, where
#   they do.

WINE32_LOADER=${TERVALEN_WINE32_LOADER:-/usr/lib/wine/wine}
# Older qemu cannot run Wine's 32-bit side: bookworm's own 7.2 stops it with
# "failed to map the shared user data"; 10.0 runs it.
QEMU_I386_LEAST=10

# find_i386_emulator: sets I386_EMULATOR, or I386_WHY_NOT and fails.
find_i386_emulator() {
  I386_EMULATOR="" I386_WHY_NOT=""
  for qemu in ${TERVALEN_QEMU_I386:-/usr/bin/qemu-i386-static /usr/bin/qemu-i386}; do
    [ -x "$qemu" ] || continue
    version=$("$qemu" --version 2>/dev/null | sed -n '1s/.* version \([0-9][0-9]*\)\..*/\1/p')
    if [ -n "$version" ] && [ "$version" -ge "$QEMU_I386_LEAST" ]; then
      I386_EMULATOR=$qemu
      return 0
    fi
    I386_WHY_NOT="$qemu is version ${version:-unknown}, and Wine's 32-bit side needs qemu $QEMU_I386_LEAST or later"
  done
  [ -n "$I386_WHY_NOT" ] ||
    I386_WHY_NOT="no qemu-i386 is installed to run it under emulation (scripts/install-deps.sh installs one)"
  return 1
}

run_with_i386() {
  [ -z "${TERVALEN_I386_CHECKED:-}" ] || return 0
  export TERVALEN_I386_CHECKED=1
  unset TERVALEN_I386_EMULATOR TERVALEN_I386_EMULATION_REFUSED
  i386_refused >/dev/null || return 0
  if find_i386_emulator; then
    exec python3 "$HARNESS/i386-emulated.py" "$I386_EMULATOR" "$@"
  fi
  export TERVALEN_I386_EMULATION_REFUSED="$I386_WHY_NOT"
}

# The exec is made without a shell: dash and glibc's execvp run a file that
# the kernel refuses as a shell script instead of reporting ENOEXEC.
i386_refused() {
  python3 - "$WINE32_LOADER" <<'PYTHON'
import errno
import os
import subprocess
import sys

loader = sys.argv[1]
try:
    subprocess.run([loader, "--version"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120, check=False)
except OSError as error:
    if error.errno == errno.ENOEXEC:
        why = os.environ.get("TERVALEN_I386_EMULATION_REFUSED") or \
            "this run has no emulator registered for it (the harness's run-tests.sh and run-bench.sh register one)"
        print(f"skipped: this machine's kernel runs no 32-bit x86 code ({loader}: {error.strerror}), and {why}")
        sys.exit(0)
except subprocess.TimeoutExpired:
    pass
sys.exit(1)
PYTHON
}

i386_how() {
  [ -n "${TERVALEN_I386_EMULATOR:-}" ] || return 0
  echo "32-bit programs run under emulation: $("$TERVALEN_I386_EMULATOR" --version | head -1)," \
    "registered for this run alone, since this machine's kernel runs no 32-bit x86 code"
}
