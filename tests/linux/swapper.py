"""Another user's program: run as that user, it watches a folder and, the
moment a file of the given name appears there, puts its own bytes under that
name (written beside it, then renamed over it), as a program watching a
shared folder would. It creates READY once it watches, and writes a line to
LOG for each try: "swapped", or "refused ERRNO" where the folder would not
let it.

Arguments: FOLDER NAME BYTES_FILE READY LOG. It runs until it is ended."""

import ctypes
import os
import struct
import sys

FOLDER, NAME, BYTES_FILE, READY, LOG = sys.argv[1:6]
IN_CLOSE_WRITE, IN_MOVED_TO, IN_CREATE = 0x8, 0x80, 0x100
EVENT = struct.Struct("iIII")


def log(line):
    with open(LOG, "a") as out:
        out.write(line + "\n")


def swap(own):
    """Its bytes under NAME; the inode it put there, or `own` when refused."""
    draft = os.path.join(FOLDER, ".swap-" + str(os.getpid()))
    try:
        with open(draft, "wb") as out:
            out.write(own_bytes)
        os.rename(draft, os.path.join(FOLDER, NAME))
    except OSError as error:
        log(f"refused {error.errno}")
        return own
    log("swapped")
    return os.stat(os.path.join(FOLDER, NAME)).st_ino


libc = ctypes.CDLL(None, use_errno=True)
watch = libc.inotify_init1(0)
if watch < 0 or libc.inotify_add_watch(watch, FOLDER.encode(), IN_CLOSE_WRITE | IN_MOVED_TO | IN_CREATE) < 0:
    log(f"cannot watch {ctypes.get_errno()}")
    sys.exit(1)
with open(BYTES_FILE, "rb") as source:
    own_bytes = source.read()
open(READY, "w").close()
ours = None
while True:
    events = os.read(watch, 65536)
    at = 0
    while at < len(events):
        _, _, _, length = EVENT.unpack_from(events, at)
        name = events[at + EVENT.size:at + EVENT.size + length].rstrip(b"\0").decode()
        at += EVENT.size + length
        if name != NAME:
            continue
        try:
            if os.stat(os.path.join(FOLDER, NAME)).st_ino == ours:
                continue
        except OSError:
            continue
        ours = swap(ours)
