"""`make run-linux` with no display (scripts/run-linux.sh): it waits for the
window as long as the program runs, says so when the program ends without
one, and gives up at its limit saying what it waited for. Each case puts a
stand-in for the program in a build tree of its own; the script starts its
own virtual display. The Windows `make run` shares the waiting
(tests/harness/display.sh).

Arguments: the built program."""

import os
import pathlib
import stat
import subprocess
import sys
import tempfile
import unittest

SOURCE = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / "tests" / "support"))
from waiting import wait_or_kill, wait_until  # noqa: E402

SCRIPT = SOURCE / "scripts" / "run-linux.sh"
PROGRAM = pathlib.Path(sys.argv[1]).resolve()
del sys.argv[1]


def prepare(build, program_text, wait=None):
    """Puts the stand-in program (the shell text given) in the build tree
    `build`; the environment to run the script in."""
    (build / "app").mkdir(parents=True)
    program = build / "app" / "tervalen"
    program.write_text("#!/bin/sh\n" + program_text)
    program.chmod(stat.S_IRWXU)
    env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "WAYLAND_DISPLAY")}
    if wait is not None:
        env["TERVALEN_WINDOW_WAIT"] = str(wait)
    return env


def run_script(build, program_text, wait=None):
    """Runs the script on the build tree `build`, whose program is the shell
    text given; the finished process."""
    env = prepare(build, program_text, wait)
    return subprocess.run([str(SCRIPT), str(build)], env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=300)


def is_running(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    return True


class RunLinux(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="tervalen-run-")
        self.addCleanup(folder.cleanup)
        self.folder = pathlib.Path(folder.name)
        self.build = self.folder / "build"

    def test_a_window_that_comes_after_the_old_twenty_seconds_is_waited_for(self):
        # A first start on a busy machine: the program shows its window only
        # once the script has said that it goes on waiting (after 10 s; the
        # old wait gave up at 20 s without a word), and the window is had.
        go = self.folder / "go"
        os.mkfifo(go)
        env = prepare(self.build, f'read line < "{go}"\nexec "{PROGRAM}" "$@"\n')
        script = subprocess.Popen([str(SCRIPT), str(self.build)], env=env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: wait_or_kill(script, 0))
        told = ""
        while "Waiting for the window" not in told:
            line = script.stderr.readline()
            self.assertTrue(line, "the script ended without saying it waits: " + told)
            told += line
        with open(go, "w") as release:
            release.write("go\n")
        stdout, stderr = script.communicate(timeout=300)
        self.assertEqual(script.returncode, 0, told + stderr)
        self.assertIn("Screenshot of the window:", stdout)
        self.assertTrue((self.build / "screenshots" / "tervalen.png").is_file())

    def test_a_program_that_ends_without_a_window_is_reported_at_once_with_its_errors(self):
        done = run_script(self.build, 'echo "could not connect to the display" >&2\nexit 3\n')
        self.assertEqual(done.returncode, 1)
        self.assertIn("The program ended (exit status 3) without showing its window.", done.stderr)
        self.assertIn("could not connect to the display", done.stderr)
        self.assertNotIn("Waiting for the window", done.stderr, "no wait for a program that has ended")

    def test_the_limit_says_what_it_waited_for_and_ends_the_program(self):
        pid_file = self.folder / "pid"
        done = run_script(self.build, f'echo $$ > "{pid_file}"\nexec sleep 600\n', wait=2)
        self.assertEqual(done.returncode, 1)
        self.assertIn("The window did not appear within 2 s, though the program was still running.", done.stderr)
        pid = int(pid_file.read_text())
        self.assertTrue(wait_until(lambda: not is_running(pid)), "the program is still running")


if __name__ == "__main__":
    unittest.main()
