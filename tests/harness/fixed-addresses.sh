# Sourced first by every script that starts Wine (the test and benchmark runs,
# and make run, whose first start makes a prefix: dozens of Wine processes):
# runs the script again, and with it everything it starts, without the
# kernel's address randomisation.
#
# Debian builds Wine without its preloader, so nothing reserves the page Wine
# maps its shared user data at (0x7ffe0000) before the 64-bit loader, fixed
# at 0x7d000000, starts its heap. Newer kernels start that heap anywhere in
# the gigabyte above the loader; now and then it lands on that page and the
# new process dies at once ("failed to map the shared user data: c0000018").
# Measured here: 3 of 12000 64-bit starts failed, 0 of 12000 32-bit ones,
# and 0 of 18000 64-bit ones without randomisation. A shell asked to start
# an application then returns an error, and the start is lost.
# Where the kernel or a container refuses to turn randomisation off, the run
# goes on with it.
if [ -z "${TERVALEN_FIXED_ADDRESSES:-}" ] && setarch "$(uname -m)" -R true 2>/dev/null; then
  export TERVALEN_FIXED_ADDRESSES=1
  exec setarch "$(uname -m)" -R "$0" "$@"
fi
