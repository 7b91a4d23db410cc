# Sourced: whether this machine can run the 32-bit program at all.
#
# Some kernels are built without 32-bit x86 support. They refuse every i386
# program, Wine's own 32-bit loader included, with "Exec format error" (the
# exec itself fails with ENOEXEC), so no prefix can get a 32-bit side there
# however it is made. Elsewhere a missing 32-bit side is a fault of the set-up
# and must fail, not skip.
#
# i386_refused
#   Succeeds, and prints one line that says why, when the kernel refuses Wine's
#   32-bit loader as a format it cannot execute; fails otherwise (the loader
#   runs, or is missing, or fails in some other way).

WINE32_LOADER=${TERVALEN_WINE32_LOADER:-/usr/lib/wine/wine}

# The exec is made without a shell: dash and glibc's execvp run a file that
# the kernel refuses as a shell script instead of reporting ENOEXEC.
i386_refused() {
  python3 - "$WINE32_LOADER" <<'PYTHON'
import errno
import subprocess
import sys

loader = sys.argv[1]
try:
    subprocess.run([loader, "--version"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=120, check=False)
except OSError as error:
    if error.errno == errno.ENOEXEC:
        print(f"skipped: this machine's kernel runs no 32-bit x86 code ({loader}: {error.strerror})")
        sys.exit(0)
except subprocess.TimeoutExpired:
    pass
sys.exit(1)
PYTHON
}
