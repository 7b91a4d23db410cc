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


def debian_release():
    """This machine's Debian release number (12, 13), from os-release."""
    fields = dict(line.split("=", 1) for line in pathlib.Path("/etc/os-release").read_text().splitlines()
                  if "=" in line)
    return fields.get("VERSION_ID", "").strip('"') if fields.get("ID") == "debian" else ""


# A package depends on its build machine's library packages by their names
# there, so its version and file name say which Debian release it is for.
PACKAGE_VERSION = VERSION + (f"+deb{debian_release()}" if debian_release() else "")


class Package(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls._folder = tempfile.TemporaryDirectory(prefix="tervalen-package-")
        folder = pathlib.Path(cls._folder.name)
        # The reader starts the unpacked program.
        folder.chmod(0o755)
        run("cpack", "-G", "DEB", "-B", str(folder / "out"), cwd=BUILD)
        (cls.deb,) = (folder / "out").glob("tervalen_*_amd64.deb")
        cls.root = folder / "root"
        run("dpkg-deb", "-x", str(cls.deb), str(cls.root))

    @classmethod
    def tearDownClass(cls):
        cls._folder.cleanup()

    def test_is_named_and_depends_as_debian_expects(self):
        self.assertEqual(self.deb.name, f"tervalen_{PACKAGE_VERSION}_amd64.deb")
        self.assertEqual(run("dpkg-deb", "-f", str(self.deb), "Version").strip(), PACKAGE_VERSION)
        depends = run("dpkg-deb", "-f", str(self.deb), "Depends")
        # The packages that hold Qt's and libjpeg's libraries here: their names
        # differ between releases (trixie's Qt core is libqt6core6t64).
        libraries = [run("dpkg-query", "-S", f"*/x86_64-linux-gnu/{name}").split(":")[0]
                     for name in ("libQt6Widgets.so.6", "libQt6Gui.so.6", "libQt6Core.so.6", "libjpeg.so.62")]
        for package in ("xdg-utils", *libraries):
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
        self.assertTrue(changelog.startswith(f"tervalen ({PACKAGE_VERSION}) "), changelog)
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
