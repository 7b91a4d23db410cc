#!/usr/bin/python3
"""The set-up script's source-list steps, run on small apt folders of both forms
(no apt run): it adds deb-src entries for Debian's own lists once, keeps every
field that says where and how to fetch, and leaves alone a machine that already
has them and every third-party list; and it adds bookworm's backports the same
way where no active entry has them.

usage: test_apt_sources.py SCRIPTS_DIR [unittest options]"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

DEB822 = """Types: deb
# a mirror of the archive
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEY865UxYJKwYBBAHaRw8BAQdAd7Z0srwuhlB6JKFkcf4HU4SSS/xcRfwEQWzr
 -----END PGP PUBLIC KEY BLOCK-----

Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm-backports
Components: main
Enabled: no
"""

DEB822_SOURCES = """Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mDMEY865UxYJKwYBBAHaRw8BAQdAd7Z0srwuhlB6JKFkcf4HU4SSS/xcRfwEQWzr
 -----END PGP PUBLIC KEY BLOCK-----
"""

ONE_LINE = """# deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_]/ bookworm main
deb cdrom:[Debian GNU/Linux 12.5.0 _Bookworm_]/ bookworm main
deb http://deb.debian.org/debian bookworm main
  deb [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security bookworm-security main
#deb http://deb.debian.org/debian bookworm-backports main
"""

ONE_LINE_SOURCES = [
    "deb-src http://deb.debian.org/debian bookworm main",
    "deb-src [arch=amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] "
    "http://deb.debian.org/debian-security bookworm-security main",
]

THIRD_PARTY = "Types: deb\nURIs: https://example.org/apt\nSuites: bookworm\nComponents: stable\n"


def entries(text):
    """The active lines of a list, without comments and surrounding blanks."""
    return [line.strip() for line in text.splitlines() if line.strip() and not line.lstrip().startswith("#")]


class AptFolder:
    def __init__(self, files):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        os.makedirs(os.path.join(self.root, "sources.list.d"))
        for name, text in files.items():
            with open(os.path.join(self.root, name), "w") as f:
                f.write(text)

    def add_source_entries(self):
        run = subprocess.run(["sh", "-c", '. "$0"; add_source_entries "$1"', SCRIPT, self.root],
                             check=True, capture_output=True, text=True)
        return [os.path.relpath(line, self.root) for line in run.stdout.split()]

    def add_backports_entries(self, suite="bookworm"):
        run = subprocess.run(["sh", "-c", '. "$0"; add_backports_entries "$1" "$2"', SCRIPT, self.root, suite],
                             check=True, capture_output=True, text=True)
        return [os.path.relpath(line, self.root) for line in run.stdout.split()]

    def snapshot(self):
        found = {}
        for folder, _, names in os.walk(self.root):
            for name in names:
                path = os.path.join(folder, name)
                with open(path) as f:
                    found[os.path.relpath(path, self.root)] = f.read()
        return found

    def read(self, name):
        with open(os.path.join(self.root, name)) as f:
            return f.read()


class AptTestCase(unittest.TestCase):
    def folder(self, files):
        apt = AptFolder(files)
        self.addCleanup(apt.dir.cleanup)
        return apt


class AddsSourceEntries(AptTestCase):
    CASES = [
        # (what, files before, files written, what each written file holds)
        ("deb822 form", {"sources.list.d/debian.sources": DEB822},
         {"sources.list.d/debian-src.sources": entries(DEB822_SOURCES)}),
        ("one-line form", {"sources.list": ONE_LINE},
         {"sources.list.d/debian-src.list": ONE_LINE_SOURCES}),
        ("both forms", {"sources.list": ONE_LINE, "sources.list.d/debian.sources": DEB822},
         {"sources.list.d/debian-src.list": ONE_LINE_SOURCES,
          "sources.list.d/debian-src.sources": entries(DEB822_SOURCES)}),
        ("deb822 beside a third-party list",
         {"sources.list.d/debian.sources": DEB822, "sources.list.d/example.sources": THIRD_PARTY},
         {"sources.list.d/debian-src.sources": entries(DEB822_SOURCES)}),
    ]

    def test_writes_the_source_entries_once(self):
        for what, before, written in self.CASES:
            with self.subTest(what):
                apt = self.folder(before)
                self.assertEqual(sorted(apt.add_source_entries()), sorted(written))
                for name, expected in written.items():
                    self.assertEqual(entries(apt.read(name)), expected, name)
                for name, text in before.items():
                    self.assertEqual(apt.read(name), text, "%s changed" % name)
                after_first = apt.snapshot()
                self.assertEqual(apt.add_source_entries(), [], "a second run added more")
                self.assertEqual(apt.snapshot(), after_first)

    def test_the_deb822_copy_keeps_its_stanzas_apart(self):
        apt = self.folder({"sources.list.d/debian.sources": DEB822})
        apt.add_source_entries()
        stanzas = [s for s in apt.read("sources.list.d/debian-src.sources").split("\n\n") if entries(s)]
        self.assertEqual(len(stanzas), 2)
        self.assertTrue(apt.read("sources.list.d/debian-src.sources").endswith("\n"))


class LeavesAlone(AptTestCase):
    CASES = [
        ("one-line list that has sources", {"sources.list": ONE_LINE + "deb-src http://deb.debian.org/debian bookworm main\n"}),
        ("deb822 list that has sources",
         {"sources.list.d/debian.sources": DEB822.replace("Types: deb\n", "Types: deb deb-src\n", 1)}),
        ("sources written before", {"sources.list.d/debian.sources": DEB822,
                                    "sources.list.d/debian-src.sources": DEB822_SOURCES}),
        ("only a CD and comments", {"sources.list": "deb cdrom:[Debian 12]/ bookworm main\n# deb http://x/ y z\n"}),
        ("only disabled entries", {"sources.list.d/debian.sources": "Types: deb\nURIs: http://x/\nSuites: y\nEnabled: no\n"}),
        ("only a third-party list", {"sources.list.d/example.sources": THIRD_PARTY}),
        ("no lists at all", {}),
    ]

    def test_nothing_is_written(self):
        for what, before in self.CASES:
            with self.subTest(what):
                apt = self.folder(before)
                self.assertEqual(apt.add_source_entries(), [])
                self.assertEqual(apt.snapshot(), before)


class AddsBackports(AptTestCase):
    DEB822_BACKPORTS = ["Types: deb", "URIs: http://deb.debian.org/debian", "Suites: bookworm-backports",
                        "Components: main", "Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"]
    CASES = [
        # (what, files before, the file written, what it holds)
        ("deb822 form, with a disabled backports stanza", {"sources.list.d/debian.sources": DEB822},
         "sources.list.d/debian-backports.sources", DEB822_BACKPORTS),
        ("one-line form, with a commented-out backports line", {"sources.list": ONE_LINE},
         "sources.list.d/debian-backports.list", ["deb http://deb.debian.org/debian bookworm-backports main"]),
        ("one-line form with options", {"sources.list": "deb [arch=amd64] http://mirror.example/debian bookworm main contrib\n"},
         "sources.list.d/debian-backports.list",
         ["deb [arch=amd64] http://mirror.example/debian bookworm-backports main contrib"]),
    ]

    def test_writes_the_backports_entry_once(self):
        for what, before, name, expected in self.CASES:
            with self.subTest(what):
                apt = self.folder(before)
                self.assertEqual(apt.add_backports_entries(), [name])
                self.assertEqual(entries(apt.read(name)), expected)
                for old, text in before.items():
                    self.assertEqual(apt.read(old), text, "%s changed" % old)
                after_first = apt.snapshot()
                self.assertEqual(apt.add_backports_entries(), [], "a second run added more")
                self.assertEqual(apt.snapshot(), after_first)

    def test_a_machine_with_active_backports_or_no_entry_of_the_release_is_left_alone(self):
        cases = [
            ("one-line", {"sources.list": ONE_LINE + "deb http://deb.debian.org/debian bookworm-backports main\n"}),
            ("deb822", {"sources.list.d/debian.sources": DEB822.replace("Enabled: no\n", "")}),
            ("another release only", {"sources.list": "deb http://deb.debian.org/debian trixie main\n"}),
            ("only a third-party list", {"sources.list.d/example.sources": THIRD_PARTY}),
        ]
        for what, before in cases:
            with self.subTest(what):
                apt = self.folder(before)
                self.assertEqual(apt.add_backports_entries(), [])
                self.assertEqual(apt.snapshot(), before)


if __name__ == "__main__":
    SCRIPT = os.path.join(sys.argv.pop(1), "apt-sources.sh")
    unittest.main()
