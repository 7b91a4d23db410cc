#!/usr/bin/python3
"""Runs a command where i386 programs run through Debian's qemu user-mode
emulator, registered for this command alone: in a user and mount namespace
of its own, with a binfmt_misc instance of that namespace (kernels since 6.7
give each user namespace its own), so that the machine's registrations stay
as they were and the registration ends with the command.

usage: i386-emulated.py QEMU_I386 COMMAND [ARGS...]

Every user is mapped to itself, so that root stays root for the files and
the harness's test account, `nobody` and the rest keep their own ids. The
command runs in any case: where the namespace or the registration is refused
(a kernel older than 6.7, a chroot, a container that forbids user
namespaces), it runs as it is, with TERVALEN_I386_EMULATION_REFUSED saying
why, for the runs of the 32-bit program to report as their reason to skip.
Exits with the command's status."""
import ctypes
import errno
import os
import signal
import sys
import tempfile

CLONE_NEWNS = 0x00020000
CLONE_NEWUSER = 0x10000000
MS_NOSUID, MS_NODEV, MS_NOEXEC = 2, 4, 8
MS_BIND, MS_REC, MS_PRIVATE = 0x1000, 0x4000, 0x40000
MNT_DETACH = 2
SYS_PIVOT_ROOT = {"x86_64": 155, "aarch64": 41}.get(os.uname().machine)
BINFMT = "/proc/sys/fs/binfmt_misc"
# Debian's own registration of qemu-i386 for other hosts: 32-bit,
# little-endian ELF executables and shared objects for the i386.
MAGIC = r"\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00"
MASK = r"\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff"
# Every id a Linux user namespace can map.
ALL_IDS = "0 0 4294967295\n"

libc = ctypes.CDLL(None, use_errno=True)
libc.mount.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_char_p, ctypes.c_ulong, ctypes.c_void_p]
libc.syscall.argtypes = [ctypes.c_long, ctypes.c_char_p, ctypes.c_char_p]
libc.umount2.argtypes = [ctypes.c_char_p, ctypes.c_int]


def call(result, what):
    if result != 0:
        error = ctypes.get_errno()
        raise OSError(error, f"{what}: {os.strerror(error)}")


def root_of_own_namespace():
    """Makes a chrooted process's root the root of a mount namespace of its
    own, as a container's is (the same files, /proc and /dev among them), so
    that the kernel lets it make a user namespace. It climbs out of the
    chroot to bind its folder to itself and turn that into the root."""
    old_root = os.open("/", os.O_RDONLY | os.O_DIRECTORY)
    # The same path names the same folder once the chroot's folder is root.
    working = os.getcwd()
    call(libc.unshare(CLONE_NEWNS), "a mount namespace")
    os.chdir("/")
    step = tempfile.mkdtemp()
    os.chroot(step)
    for _ in range(256):
        os.chdir("..")
    os.chroot(".")
    folder = os.readlink(f"/proc/self/fd/{old_root}")
    os.close(old_root)
    os.rmdir(folder + step)
    call(libc.mount(None, b"/", None, MS_REC | MS_PRIVATE, None), "a private mount namespace")
    call(libc.mount(folder.encode(), folder.encode(), None, MS_BIND | MS_REC, None), f"a mount of {folder}")
    os.chdir(folder)
    if SYS_PIVOT_ROOT is None:
        raise OSError(0, "no pivot_root on this machine")
    call(libc.syscall(SYS_PIVOT_ROOT, b".", b"."), "pivot_root")
    call(libc.umount2(b".", MNT_DETACH), "the machine's root, unmounted")
    os.chdir(working)


def user_namespace():
    try:
        call(libc.unshare(CLONE_NEWUSER | CLONE_NEWNS), "a user namespace")
    except OSError as error:
        # The kernel refuses a chrooted process, as in a chroot made to try
        # the set-up on a fresh system.
        if error.errno != errno.EPERM or os.getuid() != 0:
            raise
        root_of_own_namespace()
        call(libc.unshare(CLONE_NEWUSER | CLONE_NEWNS), "a user namespace")


def register(qemu):
    call(libc.mount(b"binfmt_misc", BINFMT.encode(), b"binfmt_misc", MS_NOSUID | MS_NODEV | MS_NOEXEC, None),
         f"mount binfmt_misc on {BINFMT}")
    # F: the emulator is opened now, so that whatever the command starts, in
    # a chroot or a namespace of its own, finds it.
    with open(os.path.join(BINFMT, "register"), "w") as registration:
        registration.write(f":tervalen-qemu-i386:M::{MAGIC}:{MASK}:{qemu}:F")


def child_side(qemu, command, from_parent, to_parent):
    """In the child: the namespace, then the registration; says how each went,
    and runs the command only where both did."""
    try:
        user_namespace()
        os.write(to_parent, b"U")
        # Only a process outside the namespace may map its users this wide.
        if os.read(from_parent, 1) != b"1":
            raise OSError(0, "its users could not be mapped")
        register(qemu)
    except OSError as error:
        os.write(to_parent, b"E" + (error.strerror or str(error)).encode())
        os._exit(111)
    os.write(to_parent, b"K")
    os.close(to_parent)
    os.close(from_parent)
    run(command, TERVALEN_I386_EMULATOR=qemu)


def run(command, **settings):
    environment = dict(os.environ)
    environment.pop("TERVALEN_I386_EMULATION_REFUSED", None)
    environment.update(settings)
    try:
        os.execvpe(command[0], command, environment)
    except OSError as error:
        print(f"i386-emulated.py: {command[0]}: {error.strerror}", file=sys.stderr)
        os._exit(127)


def main():
    qemu, command = sys.argv[1], sys.argv[2:]
    if not command:
        sys.exit(__doc__)
    to_child_r, to_child_w = os.pipe()
    to_parent_r, to_parent_w = os.pipe()
    child = os.fork()
    if child == 0:
        os.close(to_child_w)
        os.close(to_parent_r)
        child_side(qemu, command, to_child_r, to_parent_w)
    os.close(to_child_r)
    os.close(to_parent_w)
    said = os.read(to_parent_r, 1)
    if said == b"U":
        mapped = b"1"
        try:
            for name in ("uid_map", "gid_map"):
                with open(f"/proc/{child}/{name}", "w") as ids:
                    ids.write(ALL_IDS)
        except OSError:
            mapped = b"0"
        os.write(to_child_w, mapped)
        said = os.read(to_parent_r, 1)
    os.close(to_child_w)
    if said != b"K":
        # Refused somewhere on the way: the command runs here, as it is.
        why = b""
        while chunk := os.read(to_parent_r, 4096):
            why += chunk
        os.waitpid(child, 0)
        run(command, TERVALEN_I386_EMULATION_REFUSED=f"{qemu} could not be registered for this run "
                                                     f"({why.decode(errors='replace') or 'no answer'})")
    os.close(to_parent_r)
    # Ctrl+C and a stop reach the command, whose traps clean up; this
    # process only waits for it.
    for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(number, lambda received, frame: os.kill(child, received))
    _, status = os.waitpid(child, 0)
    code = os.waitstatus_to_exitcode(status)
    sys.exit(code if code >= 0 else 128 - code)


if __name__ == "__main__":
    main()
