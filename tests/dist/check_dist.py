"""Packs the release from the two built programs with scripts/make-dist.py,
then unpacks every artefact with tools that did not make it (unzip for the
zips, bsdtar for the disc image, sha256sum for the sums, msitools for the
installer packages) and checks what a reader, a publisher and an
administrator get. Leaves the unpacked disc in WORK/disc for the tests that
start the program from it and open its page in a browser, and installer
packages of a newer version in WORK/newer for the test that installs them.

usage: check_dist.py WORK X64_EXE X86_EXE [unittest options]"""
import configparser
import os
import shutil
import struct
import subprocess
import sys
import time
import unittest
from html.parser import HTMLParser
from pathlib import Path
from urllib.parse import unquote, urljoin, urlsplit

import pefile
from PIL import Image, ImageChops, ImageStat

SOURCE = Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(SOURCE / "scripts"))
from program_definition import asset_of, catalogue, embedded  # noqa: E402

WORK, X64_EXE, X86_EXE = (Path(arg).resolve() for arg in sys.argv[1:4])
del sys.argv[1:4]
DIST = WORK / "dist"
DISC = WORK / "disc"
VERSION = (SOURCE / "VERSION").read_text(encoding="ascii").strip()
ZIPS = {"x64": f"Tervalen-{VERSION}-windows-x64.zip", "x86": f"Tervalen-{VERSION}-windows-x86.zip"}
ISO = f"Tervalen-{VERSION}.iso"
WEB_ZIP = f"Tervalen-{VERSION}-web.zip"
ROWS = catalogue()
FOLDER = "Документы"
PAGE_FILES = sorted(["index.html", "cover.jpg", *(f"{FOLDER}/{row['file']}" for row in ROWS)])
MSIS = {"x64": f"Tervalen-{VERSION}-windows-x64.msi", "x86": f"Tervalen-{VERSION}-windows-x86.msi"}
NEWER = WORK / "newer"
# The next version up: only the last number grows.
NEWER_VERSION = ".".join(VERSION.split(".")[:-1] + [str(int(VERSION.split(".")[-1]) + 1)])
# The PE machine of each build, as its COFF header records it.
MACHINES = {"x64": 0x8664, "x86": 0x014C}
PROGRAMS = {"x64": X64_EXE, "x86": X86_EXE}
ISO_SECTOR = 2048


def run(*command, cwd=None, locale="C.UTF-8"):
    """Its output; in a UTF-8 locale unless told, as a reader's system reads names."""
    return subprocess.run(command, cwd=cwd, check=True, capture_output=True, text=True,
                          env={**os.environ, "LC_ALL": locale}).stdout


def pe_machine(data):
    header = struct.unpack_from("<I", data, 0x3C)[0]
    assert data[header:header + 4] == b"PE\0\0", "not a PE file"
    return struct.unpack_from("<H", data, header + 4)[0]


def volume_descriptors(iso):
    """(type, sector bytes) of every volume descriptor, read straight from the image."""
    found = []
    with open(iso, "rb") as image:
        image.seek(16 * ISO_SECTOR)
        while True:
            sector = image.read(ISO_SECTOR)
            assert sector[1:6] == b"CD001", "no volume descriptor where one belongs"
            if sector[0] == 255:
                return found
            found.append((sector[0], sector))


def setUpModule():
    shutil.rmtree(WORK, ignore_errors=True)
    run(sys.executable, str(SOURCE / "scripts" / "make-dist.py"), str(DIST), str(X64_EXE), str(X86_EXE))
    DISC.mkdir(parents=True)
    run("bsdtar", "-xf", str(DIST / ISO), "-C", str(DISC))
    NEWER.mkdir()
    for arch, program in PROGRAMS.items():
        run(sys.executable, str(SOURCE / "scripts" / "installer_package.py"),
            str(NEWER / f"Tervalen-{NEWER_VERSION}-windows-{arch}.msi"), arch, NEWER_VERSION, str(program),
            str(commit_time()))


def commit_time():
    return int(run("git", "-C", str(SOURCE), "log", "-1", "--format=%ct"))


def msi_table(package, table):
    """The rows of one table of an installer package, as msiinfo exports them
    (tab-separated, after three header lines)."""
    lines = run("msiinfo", "export", str(package), table).splitlines()
    return [line.split("\t") for line in lines[3:] if line]


def msi_properties(package):
    return dict(msi_table(package, "Property"))


class Artefacts(unittest.TestCase):
    def test_exactly_the_three_zips_the_disc_image_the_installers_and_their_sums(self):
        self.assertEqual(sorted(p.name for p in DIST.iterdir()),
                         sorted([*ZIPS.values(), WEB_ZIP, ISO, *MSIS.values(), "SHA256SUMS"]))

    def test_the_sums_check_out_and_cover_every_artefact(self):
        out = run("sha256sum", "--check", "--strict", "SHA256SUMS", cwd=DIST)
        self.assertEqual(sorted(out.splitlines()),
                         sorted(f"{name}: OK" for name in [*ZIPS.values(), WEB_ZIP, ISO, *MSIS.values()]))

    def test_a_changed_artefact_fails_the_sums(self):
        copy = WORK / "tampered"
        shutil.copytree(DIST, copy)
        with open(copy / ISO, "r+b") as image:
            image.seek(-1, 2)
            last = image.read(1)[0]
            image.seek(-1, 2)
            image.write(bytes([last ^ 0xFF]))
        checked = subprocess.run(["sha256sum", "--check", "SHA256SUMS"], cwd=copy, capture_output=True, text=True)
        self.assertNotEqual(checked.returncode, 0)
        self.assertIn(f"{ISO}: FAILED", checked.stdout)


class Zips(unittest.TestCase):
    def test_each_holds_its_build_and_the_note_and_nothing_else(self):
        for arch, name in ZIPS.items():
            with self.subTest(arch):
                zipfile = DIST / name
                self.assertEqual(run("unzip", "-Z1", str(zipfile)).split(), ["README.txt", "Tervalen.exe"])
                run("unzip", "-tq", str(zipfile))
                unpacked = WORK / "zip" / arch
                unpacked.mkdir(parents=True)
                run("unzip", "-q", "-o", str(zipfile), "-d", str(unpacked))
                program = (unpacked / "Tervalen.exe").read_bytes()
                self.assertTrue(program == PROGRAMS[arch].read_bytes(), "not the built program")
                self.assertEqual(pe_machine(program), MACHINES[arch])
                self.assertEqual((unpacked / "README.txt").read_bytes(), (DISC / "README.txt").read_bytes())


class ReadersNote(unittest.TestCase):
    """Notepad on a Russian (or any) Windows 7 to 11 shows it right: UTF-8 with
    the byte order mark, CRLF line ends."""

    def setUp(self):
        self.raw = (DISC / "README.txt").read_bytes()

    def test_is_utf8_with_a_byte_order_mark_and_crlf_line_ends(self):
        self.assertTrue(self.raw.startswith(b"\xef\xbb\xbf"))
        self.raw[3:].decode("utf-8")
        lines = self.raw.split(b"\r\n")
        self.assertGreater(len(lines), 20)
        self.assertFalse([line for line in lines if b"\n" in line or b"\r" in line], "a bare LF or CR")

    def test_says_what_where_what_opens_them_and_the_systems_it_needs(self):
        text = self.raw[3:].decode("utf-8")
        for needed in [f"Tervalen {VERSION}", "c:\\Tervalen", ".xls", ".docx", "электронными таблицами",
                       "текстовый редактор", "Windows 7 SP1", "11", "x86", "x64", *ZIPS.values(),
                       "index.html", "«Документы»"]:
            with self.subTest(needed):
                self.assertIn(needed, text)
        self.assertNotIn("@", text, "a placeholder left in")


class Disc(unittest.TestCase):
    def test_holds_both_builds_the_note_the_icon_and_autorun(self):
        listed = sorted(run("bsdtar", "-tf", str(DIST / ISO)).splitlines())
        self.assertEqual(listed, sorted([".", "README.txt", "Tervalen.ico", "autorun.inf", "x64", "x64/Tervalen.exe",
                                         "x86", "x86/Tervalen.exe", FOLDER, *PAGE_FILES]))
        for arch, program in PROGRAMS.items():
            with self.subTest(arch):
                self.assertTrue((DISC / arch / "Tervalen.exe").read_bytes() == program.read_bytes(),
                                "not the built program")
        self.assertEqual((DISC / "Tervalen.ico").read_bytes(), (SOURCE / "assets/icon/tervalen.ico").read_bytes())

    def test_is_iso9660_with_joliet_and_the_volume_label(self):
        descriptors = volume_descriptors(DIST / ISO)
        primary = [sector for kind, sector in descriptors if kind == 1]
        self.assertEqual(len(primary), 1)
        self.assertEqual(primary[0][40:72].decode("ascii").rstrip(), "TERVALEN")
        # A supplementary descriptor with one of Joliet's UCS-2 escape sequences.
        joliet = [sector for kind, sector in descriptors if kind == 2 and sector[88:91] in (b"%/@", b"%/C", b"%/E")]
        self.assertEqual(len(joliet), 1)
        self.assertEqual(joliet[0][40:72].decode("utf-16-be").rstrip(), "TERVALEN")
        self.assertEqual(run("blkid", "-p", "-s", "LABEL", "-o", "value", str(DIST / ISO)).strip(), "TERVALEN")

    def test_autorun_starts_the_32_bit_build_and_names_an_icon_on_the_disc(self):
        raw = (DISC / "autorun.inf").read_bytes()
        raw.decode("ascii")
        self.assertTrue(raw.endswith(b"\r\n"))
        self.assertNotIn(b"\n", raw.replace(b"\r\n", b""))
        inf = configparser.ConfigParser()
        inf.read_string(raw.decode("ascii"))
        self.assertEqual(inf.sections(), ["autorun"])
        entries = inf["autorun"]
        self.assertEqual(entries["open"], "x86\\Tervalen.exe")
        started = (DISC / entries["open"].replace("\\", "/")).read_bytes()
        self.assertEqual(pe_machine(started), MACHINES["x86"])
        icon = (DISC / entries["icon"]).read_bytes()
        reserved, kind, count = struct.unpack_from("<HHH", icon)
        self.assertEqual((reserved, kind), (0, 1), "not an .ico file")
        self.assertGreater(count, 0)
        self.assertEqual(entries["label"], "Tervalen")


class PageLinks(HTMLParser):
    """What a page holds that a browser would run or fetch."""

    def __init__(self):
        super().__init__()
        self.lang, self.charset, self.urls, self.active, self.style = None, None, [], [], ""
        self._in_style = False

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if tag == "html":
            self.lang = attrs.get("lang")
        if tag == "meta" and "charset" in attrs:
            self.charset = attrs["charset"]
        if tag in ("script", "link", "iframe", "object", "embed", "base", "form"):
            self.active.append(tag)
        self.active += [name for name in attrs if name.startswith("on")]
        self.urls += [attrs[name] for name in ("href", "src", "srcset", "poster", "data") if name in attrs]
        self._in_style = tag == "style"

    def handle_endtag(self, tag):
        self._in_style = False

    def handle_data(self, data):
        if self._in_style:
            self.style += data


class ReadersPage(unittest.TestCase):
    """The page and the documents for readers with neither Windows nor Linux:
    on the disc, and zipped for the publisher's website."""

    def test_the_disc_holds_each_document_under_its_catalogue_name_byte_for_byte(self):
        self.assertEqual(sorted(p.name for p in (DISC / FOLDER).iterdir()), sorted(row["file"] for row in ROWS))
        for row in ROWS:
            with self.subTest(row["file"]):
                self.assertTrue((DISC / FOLDER / row["file"]).read_bytes() == asset_of(row), "not the document")

    def test_the_web_zip_holds_the_discs_page_cover_and_documents_and_nothing_else(self):
        zipfile = DIST / WEB_ZIP
        self.assertEqual(sorted(run("unzip", "-Z1", str(zipfile)).splitlines()), PAGE_FILES)
        run("unzip", "-tq", str(zipfile))
        # zipinfo's columns: mode, version, system: made on Unix, readable by the web server.
        entries = [line.split()[0:3:2] for line in run("unzip", "-Z", str(zipfile)).splitlines()[2:-1]]
        self.assertEqual(entries, [["-rw-r--r--", "unx"]] * len(PAGE_FILES))
        # Unpacked on a server whose locale is plain "C".
        unpacked = WORK / "zip" / "web"
        unpacked.mkdir(parents=True)
        run("unzip", "-q", "-o", str(zipfile), "-d", str(unpacked), locale="C")
        for name in PAGE_FILES:
            with self.subTest(name):
                self.assertTrue((unpacked / name).read_bytes() == (DISC / name).read_bytes(), "not the disc's")

    def test_the_page_is_russian_runs_nothing_and_links_only_to_files_beside_it(self):
        page = PageLinks()
        page.feed((DISC / "index.html").read_bytes().decode("utf-8"))
        self.assertEqual((page.lang, page.charset.lower()), ("ru", "utf-8"))
        self.assertEqual(page.active, [], "a script, a fetch or a form")
        self.assertNotIn("url(", page.style)
        self.assertNotIn("@import", page.style)
        self.assertEqual(len(page.urls), 1 + len(ROWS))
        base = (DISC / "index.html").as_uri()
        for url in page.urls:
            with self.subTest(url):
                # Percent-encoded, so that no browser or server reads the Cyrillic names in a wrong code page.
                self.assertTrue(url.isascii() and " " not in url, "not percent-encoded")
                self.assertEqual(urlsplit(url)[:2], ("", ""), "not relative to the page")
                target = Path(unquote(urlsplit(urljoin(base, url)).path))
                self.assertTrue(target.is_file() and target.is_relative_to(DISC), f"{target} is not on the disc")

    def test_the_cover_is_the_books_cover_at_a_quarter_of_its_size(self):
        with Image.open(DISC / "cover.jpg") as small, Image.open(embedded("COVER")) as cover:
            self.assertEqual((small.format, small.size), ("JPEG", (440, 623)))
            difference = ImageChops.difference(small.convert("RGB"), cover.convert("RGB").resize(small.size))
            self.assertLess(max(ImageStat.Stat(difference).mean), 8, "not the book's cover")
        self.assertLess((DISC / "cover.jpg").stat().st_size, embedded("COVER").stat().st_size / 4)


class Installers(unittest.TestCase):
    """What an administrator's tools read from the packages before installing."""

    def test_each_holds_its_build_for_program_files_and_nothing_else(self):
        for arch, name in MSIS.items():
            with self.subTest(arch):
                unpacked = WORK / "msi" / arch
                unpacked.mkdir(parents=True)
                run("msiextract", "-C", str(unpacked), str(DIST / name))
                # Where msiextract puts Program Files is its own choice.
                files = [p for p in unpacked.rglob("*") if p.is_file()]
                self.assertEqual([(p.parent.name, p.name) for p in files], [("Tervalen", "Tervalen.exe")])
                program = files[0].read_bytes()
                self.assertTrue(program == PROGRAMS[arch].read_bytes(), "not the built program")
                directories = {row[0]: row for row in msi_table(DIST / name, "Directory")}
                folder = {"x64": "ProgramFiles64Folder", "x86": "ProgramFilesFolder"}[arch]
                self.assertEqual(directories["INSTALLDIR"][1:], [folder, "Tervalen"])

    def test_per_machine_one_upgrade_code_and_a_product_code_per_version_and_build(self):
        properties = {arch: msi_properties(DIST / name) for arch, name in MSIS.items()}
        newer = {arch: msi_properties(NEWER / f"Tervalen-{NEWER_VERSION}-windows-{arch}.msi") for arch in MSIS}
        for arch in MSIS:
            with self.subTest(arch):
                found = properties[arch]
                self.assertEqual(found["ALLUSERS"], "1")
                self.assertEqual((found["ProductName"], found["Manufacturer"], found["ProductVersion"]),
                                 ("Tervalen", "Tervalen", VERSION))
                self.assertEqual(found["ARPPRODUCTICON"], "Tervalen.ico")
                self.assertEqual(newer[arch]["ProductVersion"], NEWER_VERSION)
        # Older versions and the other build of this one are replaced; newer ones refuse it.
        for arch, name in MSIS.items():
            with self.subTest(arch):
                self.assertEqual(sorted(msi_table(DIST / name, "Upgrade")), [
                    [properties[arch]["UpgradeCode"], "", VERSION, "", "513", "", "WIX_UPGRADE_DETECTED"],
                    [properties[arch]["UpgradeCode"], VERSION, "", "", "2", "", "WIX_DOWNGRADE_DETECTED"],
                ])
        codes = [found["ProductCode"] for found in [*properties.values(), *newer.values()]]
        self.assertEqual(len(set(codes)), 4, "a product code shared")
        self.assertEqual({found["UpgradeCode"] for found in [*properties.values(), *newer.values()]},
                         {"{0670F3FD-F1A3-416C-B977-AD9BA167F8B8}"}, "the upgrade code is Tervalen's for good")

    def test_the_shortcut_comment_is_the_russian_description_in_the_databases_code_page(self):
        for arch, name in MSIS.items():
            with self.subTest(arch):
                codepage = run("msiinfo", "export", str(DIST / name), "_ForceCodepage").splitlines()[2]
                self.assertEqual(codepage, "1251\t_ForceCodepage")
                [shortcut] = msi_table(DIST / name, "Shortcut")
                self.assertEqual(shortcut[1:5], ["ProgramMenuFolder", "Tervalen", "Program", "[INSTALLDIR]Tervalen.exe"])
                self.assertEqual(shortcut[6], "Справочные документы к книге по экономике строительства")
                description = pefile.PE(str(PROGRAMS[arch])).FileInfo[0][0].StringTable[0].entries[b"FileDescription"]
                self.assertEqual(shortcut[6], description.decode())

    def test_the_summary_names_the_platform_russian_the_commits_time_and_a_package_code_of_its_own(self):
        package_codes = set()
        for package in [*(DIST / name for name in MSIS.values()), *NEWER.iterdir()]:
            with self.subTest(package.name):
                # msiinfo writes the dates as ctime does, in local time.
                listed = subprocess.run(["msiinfo", "suminfo", str(package)], check=True, capture_output=True,
                                        text=True, env={**os.environ, "TZ": "UTC"}).stdout
                summary = dict(line.split(": ", 1) for line in listed.splitlines())
                platform = "Intel" if package.name.endswith("-x86.msi") else "x64"
                self.assertEqual(summary["Template"], f"{platform};1049")
                expected = time.asctime(time.gmtime(commit_time()))
                self.assertEqual((summary["Created"], summary["Last saved"]), (expected, expected))
                package_codes.add(summary["Revision number (UUID)"])
        self.assertEqual(len(package_codes), 4, "a package code shared")

if __name__ == "__main__":
    unittest.main()
