"""What Orca, the screen reader, says of the native program, press by press,
on a Russian desktop: Tab, Shift+Tab and Ctrl+Tab through the window, and the
two boxes the program shows (a document nothing could open, and the
export's error), each heard whole, with the focus back on its button after.
Orca itself runs, headless: it speaks through speech-dispatcher and espeak-ng
into no sound device, and its debug log, written line by line, records each
text it hands to speech. A text a listener would hear as English is found by
espeak-ng's own reading of it (its phonemes mark a switch to English).

The whole session (its X display, session bus and accessibility bus, window
manager, Orca, the program) runs as the reader, in a PID namespace of its
own where the test runs as root: Orca refuses to start beside another Orca
of the same user, and everything ends with the test.

Arguments: the program."""

import json
import os
import pathlib
import re
import subprocess
import sys
import unittest

from desktop import (Display, Home, Program, catalogue, has_bus_name, reader, russian_locale, wait_or_kill,
                     wait_until, window as definition, x_client)

# Root runs the test again as the reader, in a PID namespace of its own, with
# a /proc of that namespace's (Orca looks for another Orca there). Not
# unshare's --mount-proc: it first makes "/" private, which a chroot's root,
# being no mount point, refuses. Only /proc is made private, so that the new
# /proc shows nowhere else.
if os.geteuid() == 0 and os.environ.get("TERVALEN_SPEECH_SESSION") != "1":
    command = reader().command([sys.executable, *sys.argv])
    os.environ["TERVALEN_SPEECH_SESSION"] = "1"
    os.execvp("unshare", ["unshare", "--pid", "--fork", "--kill-child", "--mount", "--propagation", "unchanged",
                          "sh", "-ec", 'mount --make-rprivate /proc; mount -t proc proc /proc; exec "$@"', "sh",
                          *command])

PROGRAM = sys.argv[1]
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
ROWS = {row["control"]: row for row in catalogue()}
WINDOW = definition()
SPOKEN = {name: control["accessible_name"] for name, control in WINDOW["controls"].items()}
PAGE = SPOKEN["TabSheet1"]
# The order of the buttons: their catalogue rows.
BUTTONS = list(ROWS)

# What the page control says after its name, where the focus lands as the
# reader comes into the window: which book this is.
COVER = WINDOW["controls"]["PageControl1"]["description"]


# What Orca says of each kind of object, and of the keys it echoes, in
# Russian; a tuple holds what either of Debian's releases says there.
# Trixie's Orca 48 calls a push button "кнопка", bookworm's Orca 43
# "нажимаемая кнопка"; as the focus comes back to the window from a box,
# Orca 43 says the window's name and role, Orca 48 either that or its name
# alone (as the window's activation or the focus comes first to it). The full
# stops Orca ends some texts with (a pause) are not compared.
BUTTON = ("нажимаемая кнопка", "кнопка")
PAGE_ENTERED = f"{PAGE} вкладка страницы"
PAGE_CONTROL = [f"{PAGE} список вкладок страницы", COVER]
BACK_IN_WINDOW = ("Tervalen рамка", "Tervalen")
ECHO = {"Tab": ["табуляция"], "shift+Tab": ["левый shift"], "ctrl+Tab": ["левый control", "табуляция"],
        "space": ["пробел"], "Return": ["return"], "Shift_L": ["левый shift"]}

# Orca's settings: no braille, no sounds, no set-up dialog; everything else
# as a reader who just installed it has it (key echo, punctuation).
ORCA_SETTINGS = {"general": {"enableBraille": False, "enableSound": False, "firstStart": False},
                 "profiles": {"default": {"profile": ["Default", "default"]}},
                 "pronunciations": {}, "keybindings": {}}
# Orca writes its debug log in blocks; line by line, each utterance can be
# read as it is spoken.
ORCA_LOG_BY_LINE = "import orca.debug as debug\ndebug.debugFile.reconfigure(line_buffering=True)\n"
# speech-dispatcher's default sound output, PulseAudio, hangs with no sound
# server (and Orca's watchdog then ends Orca): ALSA, into nothing.
SPEECHD_CONFIG = ('AudioOutputMethod "alsa"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                  'DefaultModule espeak-ng\nDefaultLanguage "ru"\n')
ALSA_NOWHERE = 'pcm.!default { type file; slave.pcm "null"; file "/dev/null" }\n'


def button(name):
    return tuple(f"{name} {role}" for role in BUTTON)


class OrcaLog:
    """The texts Orca has handed to speech, from its debug log."""

    _UTTERANCE = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - SPEECH OUTPUT: '(.*?)'\s*(\{.*\})?$", re.DOTALL)

    def __init__(self, path):
        self.path = path

    def utterances(self):
        if not self.path.exists():
            return []
        said = []
        # An utterance of several lines goes on in lines indented under it.
        for record in re.split(r"\n(?! )", self.path.read_text(encoding="utf-8", errors="replace")):
            match = self._UTTERANCE.match(record)
            if match:
                said.append(re.sub(r"\n +", "\n", match.group(1)).strip().removesuffix("."))
        return said


def heard_as_english(text):
    """Whether espeak-ng's Russian voice switches to English for part of `text`."""
    phonemes = subprocess.run(["espeak-ng", "-v", "ru", "-q", "-x", text], capture_output=True, text=True,
                              check=True).stdout
    return "(en)" in phonemes


class Session:
    """A Russian desktop with Orca listening, and the program in it, for one test."""

    def __init__(self):
        self._processes, self.home, self.program = [], None, None
        self._display = Display(1280, 1024).__enter__()
        try:
            self._start_all()
        except BaseException:
            self._stop()
            raise

    def _start_all(self):
        os.environ["DISPLAY"] = self._display.name
        self.home = Home(handler=False)
        runtime = pathlib.Path(self.home.env["XDG_RUNTIME_DIR"])
        self.env = dict(self.home.env, **russian_locale(),
                        DBUS_SESSION_BUS_ADDRESS=f"unix:path={runtime / 'bus'}")
        # The session's own services read their settings' schemas from the
        # system's data folders, which the home hides from the program's opener.
        services = {k: v for k, v in self.env.items() if k != "XDG_DATA_DIRS"}
        self._start(["dbus-daemon", "--session", "--nofork", f"--address={self.env['DBUS_SESSION_BUS_ADDRESS']}"],
                    services)
        assert wait_until(lambda: has_bus_name("org.freedesktop.DBus", services), 20), "no session bus"
        self._start([LAUNCHER, "--launch-immediately"], services)
        assert wait_until(lambda: has_bus_name("org.a11y.Bus", services), 20), "no accessibility bus"
        # The window manager gives the program's windows the focus as they
        # come. Xvfb now and then drops a client as it connects (desktop.py):
        # one that ended is started again.
        for _ in range(5):
            manager = self._start(["openbox"], services)
            if wait_until(lambda: manager.poll() is not None or "window id" in x_client(
                    ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=services, check=False), 20):
                if manager.poll() is None:
                    break
        assert manager.poll() is None, f"the window manager ended with {manager.returncode}"
        self.log = OrcaLog(self._orca(services))
        assert wait_until(self.log.utterances, 60), "Orca said nothing as it started"
        # What Orca says from here on is of the program.
        self.said_before_program = len(self.log.utterances())
        self.program = Program(PROGRAM, self.home, env=dict(self.env, QT_ACCESSIBILITY="1",
                                                            QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))

    def _start(self, command, env):
        self._processes.append(subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        return self._processes[-1]

    def _orca(self, env):
        home = self.home.path
        for folder in (home / ".config/speech-dispatcher", home / "orca"):
            folder.mkdir(parents=True, exist_ok=True)
        (home / ".config/speech-dispatcher/speechd.conf").write_text(SPEECHD_CONFIG)
        (home / ".asoundrc").write_text(ALSA_NOWHERE)
        (home / "orca/user-settings.conf").write_text(json.dumps(ORCA_SETTINGS))
        (home / "orca/orca-customizations.py").write_text(ORCA_LOG_BY_LINE)
        log = home / "orca-debug.log"
        self._start(["orca", "-u", str(home / "orca"), f"--debug-file={log}"], env)
        return log

    def close(self):
        """Closes the program's window and ends the session; the program's exit code."""
        code = self.program.close()
        self.program = None
        self._stop()
        return code

    def _stop(self):
        if self.program:
            self.program.close()
        for process in reversed(self._processes):
            process.terminate()
            wait_or_kill(process, 10)
        if self.home:
            self.home.close()
        self._display.__exit__()


class Speech(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.close)
        self.heard = self.session.said_before_program

    def close(self):
        print("What Orca said:\n" + "\n".join(f"  {said!r}" for said in self.session.log.utterances()))
        self.assertEqual(self.session.close(), 0, "closing the window ends the program with 0")

    def says(self, expected, seconds=20.0, echo=()):
        """What Orca says from now on, waited for until it has said as many
        texts as `expected` and `echo` hold (or `seconds` pass): `expected`,
        in order, with its echo of a key somewhere among them (Orca 48 may
        say a key after what the key made appear); without the echo."""
        log = self.session.log
        count = len(expected) + len(echo)
        said = wait_until(lambda: len(log.utterances()) - self.heard >= count and log.utterances(),
                          seconds) or log.utterances()
        new = said[self.heard:]
        self.heard += len(new)
        for echoed in echo:
            self.assertIn(echoed, new, f"Orca did not echo the key: {new}")
            new.remove(echoed)
        self.assertEqual(new, [heard if isinstance(want, tuple) and heard in want else want
                               for heard, want in zip(new, expected)] + list(expected[len(new):]))
        return new

    def press(self, key, expected, seconds=20.0):
        """One key and all Orca says for it: its echo of the key, and
        `expected`, which it returns."""
        self.session.program.keys(key)
        return self.says(expected, seconds, ECHO[key])

    def settled(self):
        """Nothing more is said for the keys before: a key on its own that
        does nothing, whose echo alone comes next."""
        self.press("Shift_L", [])

    def entered(self):
        """What Orca says as the window first comes: which window, and where
        the focus is, the page control, with which book this is."""
        return self.says(["Tervalen рамка"] + PAGE_CONTROL, 60)

    def test_each_press_through_the_window_is_heard_in_russian_words(self):
        spoken = self.entered()
        presses = [("Tab", [PAGE_ENTERED, button(SPOKEN[BUTTONS[0]])])]
        presses += [("Tab", [button(SPOKEN[name])]) for name in BUTTONS[1:]]
        presses += [("Tab", PAGE_CONTROL),
                    ("shift+Tab", [PAGE_ENTERED, button(SPOKEN[BUTTONS[-1]])]),
                    ("shift+Tab", [button(SPOKEN[BUTTONS[-2]])]),
                    # One page: Ctrl+Tab has nowhere to go, and the focus stays.
                    ("ctrl+Tab", []),
                    ("shift+Tab", [button(SPOKEN[BUTTONS[-3]])])]
        for number, (key, expected) in enumerate(presses, 1):
            with self.subTest(press=number, key=key):
                spoken += self.press(key, expected)
        self.settled()
        # Each text as espeak-ng reads it: nothing in English but the title.
        english = [said for said in spoken if heard_as_english(said.replace("Tervalen", ""))]
        self.assertEqual(english, [])
        # The cover only with the page control, not with every button.
        self.assertEqual([spoken[i - 1] for i, said in enumerate(spoken) if said == COVER], [PAGE_CONTROL[0]] * 2)

    def test_each_box_is_heard_whole_and_then_its_button(self):
        home = self.session.home
        glossary = ROWS["Button5"]
        self.entered()
        self.press("Tab", [PAGE_ENTERED, button(SPOKEN["Button1"])])
        self.press("Tab", [button(SPOKEN["Button5"])])
        came_back = [BACK_IN_WINDOW, PAGE_ENTERED, button(SPOKEN["Button5"])]
        # No application opens the document: the reader is told where it is.
        self.press("space", ["тревога Tervalen",
                             f"Не удалось открыть документ «{glossary['file']}».\n"
                             f"Он сохранён в папке «{home.export_folder}»: откройте его оттуда сами",
                             button("OK")], 60)
        self.press("Return", came_back)
        # A plain file where the folder should be: the export's error.
        (home.export_folder / glossary["file"]).unlink()
        home.export_folder.rmdir()
        home.write(home.export_folder, "a file where the folder should be")
        self.press("space", ["тревога Tervalen", f"Cannot create file {home.export_folder / glossary['file']}",
                             button("OK")], 60)
        self.press("Return", came_back)
        self.settled()

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
