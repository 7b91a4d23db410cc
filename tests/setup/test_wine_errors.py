#!/usr/bin/python3
"""What `make run` tells a reader whose program ended without its window
(tell_wine_errors in harness/wine-setup.sh), on logs as Wine writes them
with WINEDEBUG=-all,err+all: Wine's own error lines, and in plain words the
known refusals of a window.

usage: test_wine_errors.py HARNESS_DIR [unittest options]"""
import os
import subprocess
import sys
import tempfile
import unittest

HARNESS = None
NO_DRIVER = ("0024:err:winediag:nodrv_CreateWindow Application tried to create a window, but no driver could be "
             "loaded.\n0024:err:winediag:nodrv_CreateWindow Make sure that your X server is running and that "
             "$DISPLAY is set correctly.\n")
NO_DESKTOP = "0030:err:win:get_desktop_window failed to start explorer, err 1359\n"
KERNEL32 = "wine: could not load kernel32.dll, status c0000135\n"
NOISE = "some output of the program\n0040:fixme:ver:GetCurrentPackageId (000000000021FE20 0000000000000000): stub\n"


class WineErrors(unittest.TestCase):
    def tell(self, log_text):
        with tempfile.TemporaryDirectory() as folder:
            log = os.path.join(folder, "app-run.log")
            with open(log, "w") as f:
                f.write(log_text)
            script = f'BUILD="{folder}" HARNESS="{HARNESS}"; . "$HARNESS/wine-setup.sh"; tell_wine_errors "{log}"'
            result = subprocess.run(["sh", "-c", script], capture_output=True, text=True, timeout=60,
                                    env=dict(os.environ, DISPLAY=":77"))
            self.assertEqual(result.returncode, 0, result.stderr)
            return result.stderr.replace(log, "LOG")

    def test_each_refusal_is_told_in_words_with_wines_own_lines(self):
        cases = [
            (NOISE + NO_DRIVER, "Wine could not use the display :77, so the program could make no window.",
             NO_DRIVER),
            (NO_DESKTOP + NOISE, "Wine's desktop (its explorer.exe) was not there for the program, so it could make "
             "no window.", NO_DESKTOP),
            (KERNEL32, None, KERNEL32),
        ]
        for log_text, words, wine_lines in cases:
            with self.subTest(words=words, wine=wine_lines.split()[0]):
                told = self.tell(log_text).splitlines()
                expected = ([words] if words else []) + ["What Wine said (all of it in LOG):"] + \
                    ["  " + line for line in wine_lines.splitlines()]
                self.assertEqual(told, expected)

    def test_a_log_without_errors_says_so_and_where_it_is(self):
        self.assertEqual(self.tell(NOISE), "Wine reported no error (its whole output: LOG).\n")


if __name__ == "__main__":
    HARNESS = sys.argv.pop(1)
    unittest.main()
