#!/usr/bin/python3
"""How the harness lets its unprivileged test account reach a build inside
folders closed to others (harness/test-user.sh): search-only entries on
exactly the folders that need them, names with spaces kept whole, and every
entry taken back at the end of the run, also when the run is interrupted.
Needs root, as the harness's runs that make the account do.

usage: test_test_user.py HARNESS_DIR [unittest options]"""
import os
import signal
import subprocess
import sys
import tempfile
import unittest

HARNESS = None
USER = "tervalen-test"


def acl(path):
    """The named-user entries of a folder's ACL."""
    listing = subprocess.run(["getfacl", "--omit-header", "--absolute-names", path], capture_output=True,
                             text=True, check=True).stdout
    return [line for line in listing.splitlines() if line.startswith("user:") and not line.startswith("user::")]


def reaches(path):
    return subprocess.run(["runuser", "-u", USER, "--", "test", "-x", path]).returncode == 0


@unittest.skipUnless(os.getuid() == 0, "the account is made and switched to by root")
class TestUserReach(unittest.TestCase):
    def setUp(self):
        subprocess.run(["sh", "-c", f'. "{HARNESS}/test-user.sh"; make_test_user'], check=True)
        top = tempfile.TemporaryDirectory(prefix="tervalen reach ")
        self.addCleanup(top.cleanup)
        os.chmod(top.name, 0o755)
        # Closed, open, closed: only the closed ones need an entry.
        self.closed = os.path.join(top.name, "a closed folder")
        self.open = os.path.join(self.closed, "open")
        self.build = os.path.join(self.open, "build  two spaces")
        os.makedirs(self.build)
        os.chmod(self.closed, 0o700)
        os.chmod(self.open, 0o755)
        os.chmod(self.build, 0o700)

    def script(self, body):
        return ["sh", "-c", f'. "{HARNESS}/test-user.sh"; {body}', "sh", self.build]

    def test_the_entries_last_for_the_run_and_are_taken_back(self):
        result = subprocess.run(self.script('let_test_user_reach "$1"; runuser -u tervalen-test -- test -x "$1" '
                                            '&& echo reached; forget_test_user_reach'),
                                capture_output=True, text=True, timeout=60)
        self.assertEqual(result.stdout, "reached\n", result.stderr)
        self.assertEqual([line for line in result.stderr.splitlines() if "search" in line],
                         [f"let {USER} search {self.closed} (until the run ends)",
                          f"let {USER} search {self.build} (until the run ends)"])
        for folder in (self.closed, self.open, self.build):
            self.assertEqual(acl(folder), [], folder)
        self.assertFalse(reaches(self.build))

    def test_an_interrupted_run_takes_its_entries_back(self):
        # A run's traps, as the harness scripts set them.
        # It waits in `wait`, which a trapped signal ends at once.
        body = ('cleanup() { kill "$idle"; forget_test_user_reach; }; trap cleanup EXIT; trap "exit 130" INT; '
                'trap "exit 143" TERM; let_test_user_reach "$1"; sleep 600 & idle=$!; echo ready; wait "$idle"')
        for number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=number.name):
                with subprocess.Popen(self.script(body), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                      text=True) as run:
                    self.assertEqual(run.stdout.readline(), "ready\n")
                    self.assertTrue(reaches(self.build))
                    run.send_signal(number)
                    self.assertEqual(run.wait(timeout=30), 128 + number)
                for folder in (self.closed, self.build):
                    self.assertEqual(acl(folder), [], folder)


if __name__ == "__main__":
    HARNESS = sys.argv.pop(1)
    unittest.main()
