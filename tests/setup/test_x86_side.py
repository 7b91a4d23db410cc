#!/usr/bin/python3
"""When the 32-bit program's tests are skipped and when they fail, decided by
the harness's own scripts on a small 32-bit build tree and prefixes, with
Wine's 32-bit loader stood in for: a file the kernel refuses as a format it
cannot execute (a kernel without 32-bit x86 support answers that for the real
loader), one that runs, and none at all. And the emulator that runs the
32-bit program where the kernel cannot: which one the harness takes, and that
its registration is the run's alone.

usage: test_x86_side.py HARNESS_DIR [unittest options]"""
import os
import stat
import subprocess
import sys
import tempfile
import unittest

HARNESS = None
SKIP = 77
X86_FILES = ["app/Tervalen.exe", "tests/unit_tests.exe", "tests/resources_tests.exe", "tests/export_tests.exe",
             "tests/e2e_tests.exe", "tests/TERVALEN.TEST.exe"]


def executable(path, content):
    with open(path, "wb") as f:
        f.write(content)
    os.chmod(path, stat.S_IRWXU)
    return path


class X86Side(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        self.build = os.path.join(self.root, "build")
        self.x86 = os.path.join(self.root, "build-x86")
        for name in X86_FILES:
            os.makedirs(os.path.dirname(os.path.join(self.x86, name)), exist_ok=True)
            open(os.path.join(self.x86, name), "wb").close()
        # An ELF header for no machine this kernel knows: the exec fails with
        # ENOEXEC, as the real loader's does where i386 code cannot run.
        self.refused = executable(os.path.join(self.root, "refused"), b"\x7fELF\x01\x01\x01" + bytes(57))
        self.runs = executable(os.path.join(self.root, "runs"), b"#!/bin/sh\necho wine-8.0\n")
        self.missing = os.path.join(self.root, "missing")

    def tearDown(self):
        self.dir.cleanup()

    def prefix(self, profile, with_32_bit_side):
        system = os.path.join(self.build, "wine", profile, "drive_c", "windows", "syswow64")
        os.makedirs(system, exist_ok=True)
        if with_32_bit_side:
            open(os.path.join(system, "kernel32.dll"), "wb").close()

    def run_script(self, loader, *command, **settings):
        environment = dict(os.environ, TERVALEN_WINE32_LOADER=loader)
        environment.pop("TERVALEN_I386_EMULATION_REFUSED", None)
        environment.update(settings)
        return subprocess.run(command, capture_output=True, text=True, timeout=300, env=environment)

    def check_side(self, loader):
        return self.run_script(loader, os.path.join(HARNESS, "check-x86-side.sh"), self.build, self.x86,
                               "root-1251", "user-1251")

    def test_a_kernel_that_refuses_i386_code_skips_the_check_with_one_line_saying_why(self):
        self.prefix("root-1251", False)
        self.prefix("user-1251", False)
        result = self.check_side(self.refused)
        self.assertEqual(result.returncode, SKIP, result.stdout + result.stderr)
        self.assertEqual(result.stdout.splitlines(),
                         [f"skipped: this machine's kernel runs no 32-bit x86 code ({self.refused}: Exec format error),"
                          " and this run has no emulator registered for it (the harness's run-tests.sh and"
                          " run-bench.sh register one)"])

    def test_the_skip_says_why_the_emulator_could_not_stand_in(self):
        why = "qemu-i386 could not be registered for this run (a user namespace: Operation not permitted)"
        result = self.run_script(self.refused, os.path.join(HARNESS, "x86-run.sh"), "true",
                                 TERVALEN_I386_EMULATION_REFUSED=why)
        self.assertEqual(result.returncode, SKIP, result.stdout + result.stderr)
        self.assertTrue(result.stdout.rstrip().endswith(f"Exec format error), and {why}"), result.stdout)

    def test_a_prefix_without_a_32_bit_side_fails_where_the_kernel_runs_i386_code_or_wine32_is_missing(self):
        self.prefix("root-1251", True)
        self.prefix("user-1251", False)
        for loader in (self.runs, self.missing):
            with self.subTest(loader=os.path.basename(loader)):
                result = self.check_side(loader)
                self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                self.assertIn("prefix user-1251 cannot run 32-bit programs", result.stdout)
                self.assertNotIn("root-1251 cannot", result.stdout)

    def test_prefixes_with_a_32_bit_side_pass(self):
        self.prefix("root-1251", True)
        self.prefix("user-1251", True)
        result = self.check_side(self.runs)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_an_incomplete_32_bit_build_fails_even_where_its_runs_would_be_skipped(self):
        os.remove(os.path.join(self.x86, "tests/e2e_tests.exe"))
        result = self.check_side(self.refused)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn("e2e_tests.exe is missing", result.stdout)

    def test_a_32_bit_run_is_skipped_without_starting_only_where_the_kernel_refuses_i386_code(self):
        marker = os.path.join(self.root, "ran")
        command = ["sh", "-c", f'touch "{marker}"; exit 3']
        run = os.path.join(HARNESS, "x86-run.sh")
        skipped = self.run_script(self.refused, run, *command)
        self.assertEqual(skipped.returncode, SKIP, skipped.stdout + skipped.stderr)
        self.assertIn("runs no 32-bit x86 code", skipped.stdout)
        self.assertFalse(os.path.exists(marker))
        for loader in (self.runs, self.missing):
            with self.subTest(loader=os.path.basename(loader)):
                ran = self.run_script(loader, run, *command)
                self.assertEqual(ran.returncode, 3, "the test's own exit code passes through")
                self.assertTrue(os.path.exists(marker))
                os.remove(marker)


def fake_qemu(path, version):
    return executable(path, f"#!/bin/sh\necho 'qemu-i386 version {version} (Debian)'\n".encode())


class Emulator(unittest.TestCase):
    """Which qemu-i386 the harness takes (harness/i386.sh), on stand-ins that
    only say their version."""

    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name

    def tearDown(self):
        self.dir.cleanup()

    def find(self, *candidates):
        script = f'. "{HARNESS}/i386.sh"; if find_i386_emulator; then echo "took $I386_EMULATOR"; ' \
                 'else echo "none: $I386_WHY_NOT"; fi'
        return subprocess.run(["sh", "-c", script], capture_output=True, text=True, timeout=60, check=True,
                              env=dict(os.environ, TERVALEN_QEMU_I386=" ".join(candidates))).stdout.strip()

    def test_only_a_qemu_that_runs_wine_is_taken(self):
        old = fake_qemu(os.path.join(self.root, "old"), "7.2.0")
        new = fake_qemu(os.path.join(self.root, "new"), "10.0.2")
        missing = os.path.join(self.root, "missing")
        cases = [
            ((old, new), f"took {new}"),
            ((new, old), f"took {new}"),
            ((old,), f"none: {old} is version 7, and Wine's 32-bit side needs qemu 10 or later"),
            ((missing,), "none: no qemu-i386 is installed to run it under emulation (scripts/install-deps.sh installs one)"),
        ]
        for candidates, expected in cases:
            with self.subTest(candidates=[os.path.basename(c) for c in candidates]):
                self.assertEqual(self.find(*candidates), expected)


class Registration(unittest.TestCase):
    """harness/i386-emulated.py, with a stand-in emulator: the command runs as
    the same users with the registration in force, and the machine's own
    binfmt_misc never sees it."""

    PROBE = r"""
import os, sys
entry = "/proc/sys/fs/binfmt_misc/tervalen-qemu-i386"
print(os.environ.get("TERVALEN_I386_EMULATION_REFUSED", ""))
print(" ".join(open(entry).read().split("\n")[:2]) if os.path.exists(entry) else "no entry")
print(open("/proc/self/uid_map").read().split())
print(os.getuid())
sys.exit(5)
"""

    @staticmethod
    def registrations():
        folder = "/proc/sys/fs/binfmt_misc"
        return {name: open(os.path.join(folder, name)).read() for name in sorted(os.listdir(folder))
                if name not in ("register", "status")} if os.path.isdir(folder) else {}

    def test_the_emulator_is_registered_for_the_command_alone(self):
        # This test may itself run inside a run's registration: what it sees
        # of binfmt_misc must stay as it was, whatever that is.
        before = self.registrations()
        with tempfile.TemporaryDirectory() as root:
            qemu = fake_qemu(os.path.join(root, "qemu"), "10.0.2")
            result = subprocess.run([os.path.join(HARNESS, "i386-emulated.py"), qemu, sys.executable, "-c", self.PROBE],
                                    capture_output=True, text=True, timeout=60)
        self.assertEqual(result.returncode, 5, "the command's own exit status comes back: " + result.stderr)
        refused, entry, uid_map, uid = result.stdout.splitlines()
        if refused:
            self.skipTest(refused)
        self.assertEqual(entry, f"enabled interpreter {qemu}")
        self.assertEqual(uid_map, str(["0", "0", "4294967295"]), "every user is itself")
        self.assertEqual(uid, str(os.getuid()))
        self.assertEqual(self.registrations(), before, "the registrations outside stay as they were")


if __name__ == "__main__":
    HARNESS = sys.argv.pop(1)
    unittest.main()
