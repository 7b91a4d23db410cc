"""Drives the native program from outside on a virtual X display, as a person
would: a private home with its own default applications, xdotool for the
keyboard and the mouse, the window system for what is on the screen."""

import atexit
import ctypes
import functools
import os
import pathlib
import pwd
import shutil
import subprocess
import sys
import tempfile

SOURCE = pathlib.Path(__file__).resolve().parents[2]
# The catalogue, the embedded files and the window's places, as the release reads them.
sys.path.insert(0, str(SOURCE / "scripts"))
sys.path.insert(0, str(SOURCE / "tests" / "support"))
from program_definition import asset_of, button_places, catalogue, window  # noqa: E402,F401
from waiting import wait_or_kill, wait_until  # noqa: E402

# The two types the documents have, as xdg-open finds them from the contents.
MIME_TYPES = ("application/vnd.ms-excel",
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document")


# Xvfb on this kind of machine now and then drops a client's connection as it
# is being made (about 1 in 200 in a tight loop, more under load): a client
# that could not connect is simply started again.
_NO_CONNECTION = ("open display", "open X server", "connect to display")


def x_client(command, env=None, check=True):
    """Runs an X client to its end; its standard output."""
    for _ in range(5):
        done = subprocess.run(command, env=env, capture_output=True, text=True)
        if not any(sign in done.stderr for sign in _NO_CONNECTION):
            break
    if check and done.returncode != 0:
        raise subprocess.CalledProcessError(done.returncode, command, done.stdout, done.stderr)
    return done.stdout


def xdotool(*arguments, env=None):
    return x_client(["xdotool", *arguments], env=env)


class Account:
    """A user of the machine whose programs a test runs: the reader, or
    another user of the same computer."""

    def __init__(self, entry):
        self.name, self.uid, self.gid = entry.pw_name, entry.pw_uid, entry.pw_gid

    def command(self, argv, env=None):
        """`argv` run as this user, with the user's own ids and no other
        group, in the environment the caller gives (`env`, the one it will
        run in, for what the switch would drop); unchanged where this process
        is that user already. A whole session (a bus, a screen reader, the
        program) runs as the reader when each of its commands starts this
        way."""
        if os.geteuid() == self.uid:
            return list(argv)
        # setpriv drops the loader's LD_PRELOAD, which `env` sets again.
        preload = [f"LD_PRELOAD={env['LD_PRELOAD']}"] if env and "LD_PRELOAD" in env else []
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}", "--clear-groups", "--",
                *(["env", *preload] if preload else []), *argv]

    def give(self, *paths):
        """Makes the user the owner of each path (a link itself, not where it leads)."""
        for path in paths:
            os.lchown(path, self.uid, self.gid)

    def give_all(self, folder):
        """Makes the user the owner of `folder` and of everything in it."""
        self.give(folder)
        for parent, folders, files in os.walk(folder):
            self.give(*(os.path.join(parent, name) for name in folders + files))


# The account tests/linux/run-tests.sh makes when run as root, as the Windows
# harness makes its own (tests/harness/test-user.sh).
READER_ACCOUNT = os.environ.get("TERVALEN_TEST_USER", "tervalen-test")


@functools.cache
def reader():
    """Who runs the program: an unprivileged reader, as on a reader's
    computer, where file permissions bind (root passes every check). A test
    run by root runs it as the test account; one run by an unprivileged user,
    as that user."""
    if os.geteuid() != 0:
        return Account(pwd.getpwuid(os.geteuid()))
    try:
        return Account(pwd.getpwnam(READER_ACCOUNT))
    except KeyError:
        raise RuntimeError(f"no account {READER_ACCOUNT} to run the program as: tests/linux/run-tests.sh makes it")


@functools.cache
def another_user():
    """Another user of the same computer: `nobody`. Only root can act as it."""
    return Account(pwd.getpwnam("nobody"))


def has_bus_name(name, env=None):
    """Whether `name` has an owner on the session bus (of `env`): the bus
    answers, and what takes the name has started."""
    asked = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                           env=env, capture_output=True, text=True)
    return asked.returncode == 0 and "boolean true" in asked.stdout


@functools.cache
def russian_locale():
    """The environment of a Russian desktop: its locale (ru_RU.UTF-8) is made
    once per run into a folder of the test's own, found through LOCPATH, so
    that nothing on the machine changes."""
    folder = pathlib.Path(tempfile.mkdtemp(prefix="tervalen-locale-"))
    atexit.register(shutil.rmtree, folder, ignore_errors=True)
    # The reader's programs read it too.
    folder.chmod(0o755)
    locale = folder / "ru_RU.UTF-8"
    made = subprocess.run(["localedef", "-i", "ru_RU", "-f", "UTF-8", str(locale)], capture_output=True, text=True)
    assert (locale / "LC_CTYPE").exists(), f"localedef made no Russian locale: {made.stderr}"
    return {"LOCPATH": str(folder), "LANG": "ru_RU.UTF-8"}


class Home:
    """A throwaway home folder of the reader's, with the desktop's usual
    folders, in which the two document types are opened by a fake
    application that logs each file and then runs the shell commands
    `application` (by default it ends)."""

    def __init__(self, handler=True, application=""):
        self._folder = tempfile.TemporaryDirectory(prefix="tervalen-home-")
        self.path = pathlib.Path(self._folder.name)
        runtime = self.path / "runtime"
        runtime.mkdir(mode=0o700)
        data, config, system = self.path / ".local/share", self.path / ".config", self.path / "system-data"
        for folder in (data / "applications", config, system):
            folder.mkdir(parents=True)
        (self.path / "mailcap").write_text("")
        self.opened_log = self.path / "opened.log"
        self.env = {
            "PATH": os.environ["PATH"], "DISPLAY": os.environ["DISPLAY"], "LANG": "C.UTF-8",
            "HOME": str(self.path), "XDG_RUNTIME_DIR": str(runtime),
            "XDG_DATA_HOME": str(data), "XDG_CONFIG_HOME": str(config),
            # Neither the machine's own applications nor mailcap may answer,
            # nor a web browser, xdg-open's last resort.
            "XDG_DATA_DIRS": str(system), "MAILCAPS": str(self.path / "mailcap"), "BROWSER": "false",
        }
        if handler:
            script = self.path / "open-document"
            script.write_text(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{self.opened_log}"\n{application}\n')
            script.chmod(0o755)
            (data / "applications/test-opener.desktop").write_text(
                "[Desktop Entry]\nType=Application\nName=Test opener\n"
                f"Exec={script} %f\nMimeType={';'.join(MIME_TYPES)};\n")
            (config / "mimeapps.list").write_text(
                "[Default Applications]\n" + "".join(f"{t}=test-opener.desktop\n" for t in MIME_TYPES))
        reader().give_all(self.path)

    @property
    def export_folder(self):
        return self.path / "Tervalen"

    def write(self, path, data):
        """A file of the reader's at `path` holding `data` (bytes or text), as
        the reader's own programs leave one."""
        path = pathlib.Path(path)
        path.write_bytes(data if isinstance(data, bytes) else data.encode())
        reader().give(path)

    def make_folder(self, path):
        """A folder of the reader's at `path`."""
        pathlib.Path(path).mkdir()
        reader().give(path)

    def opened(self):
        """The files the fake application was asked to open, in order."""
        if not self.opened_log.exists():
            return []
        return self.opened_log.read_text(encoding="utf-8").splitlines()

    def close(self):
        self._folder.cleanup()


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("client", _ClientMessage), ("pad", ctypes.c_long * 24)]


def _x11(display_name):
    """Xlib, with its calls' types, and a connection to the display."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = wait_until(lambda: x11.XOpenDisplay(display_name.encode()), 5)
    assert display, "no connection to the display"
    return x11, display


def ask_to_close(window, display_name):
    """What a window manager's close button does: WM_DELETE_WINDOW to the window."""
    x11, display = _x11(display_name)
    event = _Event()
    event.client.type = 33  # ClientMessage
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", False)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", False)
    x11.XSendEvent(display, window, False, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def click_all_at_once(places, display_name):
    """Clicks each (x, y) in turn in one batch of input, with no pause
    between the events: the server hands every program its click at the same
    moment, as near as one pointer comes to two people clicking together."""
    x11, display = _x11(display_name)
    xtest = ctypes.CDLL("libXtst.so.6")
    xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
    xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    for x, y in places:
        xtest.XTestFakeMotionEvent(display, -1, x, y, 0)
        xtest.XTestFakeButtonEvent(display, 1, True, 0)
        xtest.XTestFakeButtonEvent(display, 1, False, 0)
    x11.XFlush(display)
    x11.XCloseDisplay(display)


class Program:
    """One run of the program as the reader in `home`; `scale` is the
    desktop's scale factor. Its output goes to `log` in the home."""

    def __init__(self, executable, home, scale=1, env=None, log="program.log"):
        env = dict(home.env, **(env or {}))
        if scale != 1:
            env["QT_SCALE_FACTOR"] = str(scale)
        self._env = env
        self._log = home.path / log
        for _ in range(5):
            self._output = open(self._log, "wb")
            self.process = subprocess.Popen(reader().command([executable], env), env=env, stdin=subprocess.DEVNULL,
                                            stdout=self._output, stderr=subprocess.STDOUT)
            wait_until(lambda: self.windows() or self.process.poll() is not None, 20)
            output = self._log.read_text(errors="replace")
            if self.process.poll() is None or not any(sign in output for sign in _NO_CONNECTION):
                break
            self._output.close()
        self.window = self.wait_for_windows(1)[0]

    def windows(self):
        """The program's visible top-level windows, the main window first."""
        # --all: xdotool otherwise takes windows that meet any one condition.
        found = x_client(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid),
                          "--name", "^Tervalen$"], env=self._env, check=False).split()
        return sorted(int(w) for w in found)

    def wait_for_windows(self, count, seconds=20.0):
        windows = wait_until(lambda: len(self.windows()) == count and self.windows(), seconds)
        assert windows, (f"the program did not show {count} window(s) within {seconds} s "
                         f"(exit code {self.process.poll()}, output: {self._log.read_text(errors='replace')!r})")
        return windows

    def geometry(self, window=None):
        """Outer left, top, width, height of a window in device pixels."""
        shell = xdotool("getwindowgeometry", "--shell", str(window or self.window), env=self._env)
        values = dict(line.split("=") for line in shell.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def title(self, window=None):
        return xdotool("getwindowname", str(window or self.window), env=self._env).strip()

    def focus(self):
        xdotool("windowfocus", "--sync", str(self.window), env=self._env)

    def keys(self, *keys):
        xdotool("key", "--delay", "60", *keys, env=self._env)

    def click(self, x, y, count=1):
        # No --sync: it waits for the pointer to move, which it does not when
        # it is there already. The server takes the move and the click in order.
        xdotool("mousemove", str(x), str(y), "click", "--repeat", str(count), "--delay", "80", "1", env=self._env)

    def copy_text(self, window):
        """Selects and copies a window's text as a reader would: a click on
        its first line of text, Ctrl+A, Ctrl+C. Where the text lies depends
        on Qt's version (6.8 sets a message box's text further right than
        6.4), so the click goes where the screen shows it; a box that shows
        no text above its buttons gets no click."""
        left, top, width, height = self.geometry(window)
        shot = self._log.with_name("window-text.png")

        def painted():
            screenshot(shot, left, top, width, height)
            return is_painted(shot)

        assert wait_until(painted, 5), "the window was not painted within 5 s"
        point = first_text_point(shot, height // 2)
        if point:
            self.click(left + point[0], top + point[1])
        self.keys("ctrl+a", "ctrl+c")

    def close(self):
        """Closes the main window as a window manager would; the exit code."""
        if self.process.poll() is None:
            ask_to_close(self.window, self._env["DISPLAY"])
            wait_or_kill(self.process, 20)
        self._output.close()
        return self.process.returncode


class Display:
    """A virtual display of its own, of the given size, while in a with block."""

    def __init__(self, width, height):
        self._size = f"{width}x{height}x24"

    def __enter__(self):
        # Xvfb picks the first free display number and writes it once it
        # takes connections; if it fails, the pipe closes empty.
        read_end, write_end = os.pipe()
        # -ac: the reader's programs connect too.
        self._server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self._size,
                                         "-nolisten", "tcp", "-ac"], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        assert number, "Xvfb did not start"
        self.name = f":{number}"
        return self

    def __exit__(self, *_):
        self._server.terminate()
        self._server.wait()


def screenshot(path, left, top, width, height):
    """The screen's rectangle into a PNG file."""
    x_client(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}", "+repage", str(path)])


def is_painted(path):
    """Whether a window's picture shows its light background at its top left
    corner; a window not yet painted is black."""
    from PIL import Image
    return min(Image.open(path).convert("RGB").getpixel((0, 0))) > 150


def first_text_point(path, rows):
    """A point of the first line of dark text in a picture's top `rows` rows:
    the leftmost dark pixel of the topmost row that has one, or None.
    Coloured pixels (an icon's red) and light ones do not count."""
    from PIL import Image
    picture = Image.open(path).convert("RGB")
    pixels = picture.load()
    for y in range(min(rows, picture.height)):
        for x in range(picture.width):
            if max(pixels[x, y]) < 100:
                return x, y
    return None


def colours_in(path):
    """How many distinct colours a picture file holds."""
    return int(subprocess.run(["identify", "-format", "%k", str(path)], capture_output=True, text=True,
                              check=True).stdout)
