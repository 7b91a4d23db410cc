"""Packs the release twice from one commit, the second time on a machine that
differs in every way that commonly leaks into archives (the programs' file
times and modes, the umask, the time zone, the locale), and checks that every artefact
comes out byte for byte the same, dated by the commit and not the clock; and
that the programs themselves carry no link time.

usage: check_reproducible.py WORK X64_EXE X86_EXE [unittest options]"""
import os
import shutil
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent.parent
WORK, X64_EXE, X86_EXE = (Path(arg).resolve() for arg in sys.argv[1:4])
del sys.argv[1:4]
PROGRAMS = {"x64": X64_EXE, "x86": X86_EXE}


def commit_time():
    return int(subprocess.run(["git", "-C", str(SOURCE), "log", "-1", "--format=%ct"],
                              check=True, capture_output=True, text=True).stdout)


def make_dist(out, programs, time_zone, umask, locale):
    env = {key: value for key, value in os.environ.items() if key != "SOURCE_DATE_EPOCH"}
    env["TZ"] = time_zone
    env["LC_ALL"] = locale
    subprocess.run(["sh", "-c", f'umask {umask} && exec "$@"', "sh", sys.executable,
                    str(SOURCE / "scripts" / "make-dist.py"), str(out), str(programs["x64"]), str(programs["x86"])],
                   check=True, capture_output=True, env=env)
    return {path.name: path.read_bytes() for path in sorted(out.iterdir())}


class Reproducible(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        cls.first = make_dist(WORK / "first", PROGRAMS, "UTC", "022", "C.UTF-8")
        copies = {}
        for arch, program in PROGRAMS.items():
            copy = WORK / "elsewhere" / arch / "Tervalen.exe"
            copy.parent.mkdir(parents=True)
            shutil.copyfile(program, copy)
            copy.chmod(0o600)
            later = time.time() + 3 * 86400
            os.utime(copy, (later, later))
            copies[arch] = copy
        cls.second = make_dist(WORK / "second", copies, "Asia/Vladivostok", "077", "C")

    def test_every_artefact_is_byte_for_byte_the_same(self):
        self.assertEqual(len(self.first), 7)
        self.assertEqual(list(self.first), list(self.second))
        for name, data in self.first.items():
            with self.subTest(name):
                self.assertTrue(data == self.second[name], f"{name} differs between two packings")

    def test_the_zips_entries_carry_the_commits_time(self):
        # A zip's times count in steps of two seconds.
        expected = time.strftime("%Y%m%d.%H%M%S", time.gmtime(commit_time() // 2 * 2))
        for name in (n for n in self.first if n.endswith(".zip")):
            with self.subTest(name):
                # zipinfo: attributes, version, system, size, type, method, date.time, name
                listed = subprocess.run(["unzip", "-Z", "-T", str(WORK / "first" / name)],
                                        check=True, capture_output=True, text=True).stdout
                dates = {line.split()[6] for line in listed.splitlines() if line.startswith("-")}
                self.assertEqual(dates, {expected})

    def test_the_disc_is_created_at_the_commits_time(self):
        iso = next(data for name, data in self.first.items() if name.endswith(".iso"))
        primary = iso[16 * 2048:17 * 2048]
        self.assertEqual(primary[1:6], b"CD001")
        created, modified = primary[813:829].decode("ascii"), primary[830:846].decode("ascii")
        expected = time.strftime("%Y%m%d%H%M%S00", time.gmtime(commit_time()))
        self.assertEqual((created, modified), (expected, expected))

    def test_the_programs_carry_no_link_time(self):
        for arch, program in PROGRAMS.items():
            with self.subTest(arch):
                data = program.read_bytes()
                header = struct.unpack_from("<I", data, 0x3C)[0]
                self.assertEqual(data[header:header + 4], b"PE\0\0")
                self.assertEqual(struct.unpack_from("<I", data, header + 8)[0], 0, "TimeDateStamp is set")


if __name__ == "__main__":
    unittest.main()
