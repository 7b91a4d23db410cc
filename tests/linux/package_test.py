"""The Linux package as a reader's machine gets it: made by CPack from the
build, read back with dpkg-deb, checked by lintian, its desktop entry and
metainfo validated, its dependencies resolved by apt (simulated), and the
program from a throwaway root it is unpacked into started once on the test
display.

Arguments: the Linux build tree."""

import gzip
import pathlib
import re
import struct
import subprocess
import sys
import tempfile
import unittest

from desktop import Home, Program  # also puts tests/support on the path
from commands import run

BUILD = pathlib.Path(sys.argv[1])
APP_ID = "ru.tervalen.tervalen"
VERSION = (pathlib.Path(__file__).resolve().parents[2] / "VERSION").read_text().strip()


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory(prefix="tervalen-package-")
        folder = pathlib.Path(cls._folder.name)
        run("cpack", "-G", "DEB", "-B", str(folder / "out"), cwd=BUILD)
        (cls.deb,) = (folder / "out").glob("tervalen_*_amd64.deb")
        cls.root = folder / "root"
        run("dpkg-deb", "-x", str(cls.deb), str(cls.root))

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()

    def test_is_named_and_depends_as_debian_expects(self):
        self.assertEqual(self.deb.name, f"tervalen_{VERSION}_amd64.deb")
        depends = run("dpkg-deb", "-f", str(self.deb), "Depends")
        for package in ("xdg-utils", "libqt6widgets6", "libqt6gui6", "libqt6core6", "libjpeg62-turbo"):
            self.assertRegex(depends, rf"(^|, ){re.escape(package)}( |,|$)")
        # Everything it needs is in the machine's archive.
        self.assertIn("Inst tervalen", run("apt-get", "-s", "install", str(self.deb)))

    def test_lintian_finds_nothing_to_report(self):
        # No error and no warning; lintian's own remark about running as root
        # goes to its standard error.
        report = subprocess.run(["lintian", "--tag-display-limit", "0", str(self.deb)],
                                capture_output=True, text=True)
        self.assertEqual(report.stdout, "")
        self.assertEqual(report.returncode, 0, report.stderr)

    def test_carries_its_changelog_and_manual_page(self):
        changelog = gzip.decompress((self.root / "usr/share/doc/tervalen/changelog.gz").read_bytes()).decode()
        self.assertTrue(changelog.startswith(f"tervalen ({VERSION}) "), changelog)
        page = run("man", "-l", "--warnings", str(self.root / "usr/share/man/man1/tervalen.1.gz"))
        self.assertIn("~/Tervalen", page)

    def test_holds_the_stripped_program_its_entry_icons_and_metainfo(self):
        self.assertIn(", stripped", run("file", str(self.root / "usr/bin/tervalen")))
        desktop = self.root / f"usr/share/applications/{APP_ID}.desktop"
        run("desktop-file-validate", str(desktop))
        entry = desktop.read_text(encoding="utf-8")
        self.assertIn("Categories=Office;Education;", entry)
        self.assertIn("Name[ru]=Тервален", entry)
        metainfo = self.root / f"usr/share/metainfo/{APP_ID}.metainfo.xml"
        run("appstreamcli", "validate", "--no-net", "--pedantic", str(metainfo))
        for size in (48, 128, 256):
            png = (self.root / f"usr/share/icons/hicolor/{size}x{size}/apps/tervalen.png").read_bytes()
            self.assertEqual(struct.unpack(">II", png[16:24]), (size, size))
        self.assertTrue((self.root / "usr/share/icons/hicolor/scalable/apps/tervalen.svg").is_file())

    def test_the_unpacked_program_starts_and_ends_with_0(self):
        home = Home()
        program = Program(str(self.root / "usr/bin/tervalen"), home)
        self.assertEqual(program.title(), "Tervalen")
        self.assertEqual(program.close(), 0)
        home.close()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[2:], verbosity=2)
