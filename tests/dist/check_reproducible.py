"""The release rebuilt by someone else comes out the same: packed once here as
`make dist` packs it (scripts/pack-release.sh), then again from a copy of the
sources in another folder, with umask 0027, another time zone and another
locale (as the reproducible-builds project's reprotest varies them), and the
programs' copies with other file modes and times; every artefact, and so
SHA256SUMS, must be byte for byte the same, dated by the commit and not by
the clock.

What is built again, and why the rest need not be: the folder can reach a
release only through the compilers, which may write paths into what they
make, and through the packing; the umask, time zone and locale only through
the packing (archivers record modes, dates and the order they list files
in), since a compiler's output does not depend on them. So the packing runs
again under all four, and the Linux program is compiled again in the other
folder: its GNU build id is a hash of the whole linked file, so a path even
in a part that the package's strip removes would change the id it keeps.
The Windows programs carry no symbol table (linked with -s), no debug
information (release build), no build id and no link time: a path could
reach them only as a string. Instead of compiling both again, the test
checks that no folder of their builds appears in them.

usage: check_reproducible.py WORK X64_EXE X86_EXE LINUX_BUILD [unittest options]"""
import os
import shutil
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(SOURCE / "tests" / "support"))
from commands import commit_time, run  # noqa: E402

WORK, X64_EXE, X86_EXE, LINUX_BUILD = (Path(arg).resolve() for arg in sys.argv[1:5])
del sys.argv[1:5]
PROGRAMS = {"x64": X64_EXE, "x86": X86_EXE}
OTHER_LOCALE = "ru_RU.UTF-8"


def builder_env(time_zone, locale, locale_path=None):
    env = {key: value for key, value in os.environ.items()
           if key not in ("SOURCE_DATE_EPOCH", "LANG", "LANGUAGE") and not key.startswith("LC_")}
    env.update(TZ=time_zone, LC_ALL=locale)
    if locale_path:
        env["LOCPATH"] = str(locale_path)
    return env


def as_builder(command, umask, env):
    done = subprocess.run(["sh", "-c", f'umask {umask} && exec "$@"', "sh", *map(str, command)],
                          capture_output=True, text=True, env=env)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, command))} failed:\n{done.stdout[-2000:]}{done.stderr[-4000:]}")


def pack(source, out, programs, linux_build, umask, env):
    as_builder([source / "scripts" / "pack-release.sh", out, programs["x64"], programs["x86"], linux_build],
               umask, env)
    return {path.name: path.read_bytes() for path in sorted(out.iterdir())}


def copy_of_the_sources(target):
    """A checkout of the commit in `target`, with the working tree's changes
    and new files."""
    run("git", "clone", "-q", "--no-hardlinks", str(SOURCE), str(target))
    listed = run("git", "-C", str(SOURCE), "ls-files", "-z", "--cached", "--others", "--exclude-standard")
    for name in listed.split("\0"):
        if name and (SOURCE / name).is_file():
            (target / name).parent.mkdir(parents=True, exist_ok=True)
            shutil.copy2(SOURCE / name, target / name)


class Reproducible(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        WORK.mkdir(parents=True)
        cls.first = pack(SOURCE, WORK / "first", PROGRAMS, LINUX_BUILD, "022", builder_env("UTC", "C.UTF-8"))

        # Another builder: another folder, umask, time zone and locale (one
        # whose order sorts names unlike the C locale's).
        locales = WORK / "locale"
        locales.mkdir()
        run("localedef", "-i", OTHER_LOCALE.split(".")[0], "-f", "UTF-8", str(locales / OTHER_LOCALE))
        env = builder_env("Asia/Vladivostok", OTHER_LOCALE, locales)
        umask = "0027"
        source = WORK / "elsewhere" / "rebuilt" / "tervalen-source"
        source.parent.mkdir(parents=True)
        copy_of_the_sources(source)
        linux_build = source / "out-linux"
        as_builder(["cmake", "-S", source, "-B", linux_build, "-DBUILD_TESTING=OFF"], umask, env)
        as_builder(["cmake", "--build", linux_build, "-j", str(os.cpu_count()),
                    "--target", "Tervalen", "tervalen_package_documents"], umask, env)
        copies = {}
        for arch, program in PROGRAMS.items():
            copy = source / "windows" / arch / "Tervalen.exe"
            copy.parent.mkdir(parents=True)
            shutil.copyfile(program, copy)
            copy.chmod(0o600)
            later = time.time() + 3 * 86400
            os.utime(copy, (later, later))
            copies[arch] = copy
        cls.second = pack(source, WORK / "second", copies, linux_build, umask, env)

    def test_every_artefact_is_byte_for_byte_the_same(self):
        self.assertEqual(len(self.first), 8)
        self.assertEqual(list(self.first), list(self.second))
        for name, data in self.first.items():
            with self.subTest(name):
                self.assertTrue(data == self.second[name], f"{name} differs between the two builders")
        self.assertEqual(self.first["SHA256SUMS"], self.second["SHA256SUMS"])

    def test_the_linux_package_lets_every_user_read_what_it_installs(self):
        for builder, artefacts in (("umask 022", self.first), ("umask 0027", self.second)):
            deb = next(data for name, data in artefacts.items() if name.endswith(".deb"))
            (WORK / "check.deb").write_bytes(deb)
            # dpkg-deb -c: mode, owner, size, date, time, name
            listed = run("dpkg-deb", "-c", str(WORK / "check.deb"))
            entries = {line.split()[5]: line.split()[0] for line in listed.splitlines()}
            with self.subTest(builder):
                self.assertEqual(entries["./usr/share/doc/tervalen/"], "drwxr-xr-x")
                wrong = {name: mode for name, mode in entries.items()
                         if mode not in ("drwxr-xr-x", "-rw-r--r--", "-rwxr-xr-x")}
                self.assertEqual(wrong, {})

    def test_the_zips_entries_carry_the_commits_time(self):
        # A zip's times count in steps of two seconds.
        expected = time.strftime("%Y%m%d.%H%M%S", time.gmtime(commit_time() // 2 * 2))
        for name in (n for n in self.first if n.endswith(".zip")):
            with self.subTest(name):
                # zipinfo: attributes, version, system, size, type, method, date.time, name
                listed = run("unzip", "-Z", "-T", str(WORK / "first" / name))
                dates = {line.split()[6] for line in listed.splitlines() if line.startswith("-")}
                self.assertEqual(dates, {expected})

    def test_the_disc_is_created_at_the_commits_time(self):
        iso = next(data for name, data in self.first.items() if name.endswith(".iso"))
        primary = iso[16 * 2048:17 * 2048]
        self.assertEqual(primary[1:6], b"CD001")
        created, modified = primary[813:829].decode("ascii"), primary[830:846].decode("ascii")
        expected = time.strftime("%Y%m%d%H%M%S00", time.gmtime(commit_time()))
        self.assertEqual((created, modified), (expected, expected))

    def test_the_windows_programs_carry_no_link_time_and_no_folder_of_their_build(self):
        folders = {SOURCE, X64_EXE.parent.parent, X86_EXE.parent.parent}
        for arch, program in PROGRAMS.items():
            with self.subTest(arch):
                data = program.read_bytes()
                header = struct.unpack_from("<I", data, 0x3C)[0]
                self.assertEqual(data[header:header + 4], b"PE\0\0")
                self.assertEqual(struct.unpack_from("<I", data, header + 8)[0], 0, "TimeDateStamp is set")
                for folder in folders:
                    for encoded in (str(folder).encode(), str(folder).encode("utf-16-le")):
                        self.assertNotIn(encoded, data, f"{folder} is written in {program}")


if __name__ == "__main__":
    unittest.main()
