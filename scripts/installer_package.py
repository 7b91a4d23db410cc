#!/usr/bin/python3
"""Builds the Windows Installer package of one build with Debian's wixl:

    installer_package.py OUT.msi ARCH VERSION PROGRAM EPOCH

ARCH is x64 or x86. The shortcut's comment and the publisher are the ones the
program's own version block carries. make-dist.py calls build_package; the
command line is for packages of other versions (the upgrade test).

Reproducible: wixl stamps its summary with the clock and a random package
code, and its cabinet with the files' times; the files are dated by EPOCH
(the commit's time) and the summary is rewritten with that time and a
package code derived from what the package holds.
"""
import hashlib
import os
import re
import struct
import subprocess
import sys
import tempfile
import uuid
from pathlib import Path
from xml.sax.saxutils import escape

import pefile

SOURCE = Path(__file__).resolve().parent.parent
TEMPLATE = SOURCE / "packaging" / "windows" / "Tervalen.wxs"
ICON = SOURCE / "assets" / "icon" / "tervalen.ico"
# Fixed for good: Windows Installer knows every version of Tervalen, of
# either architecture, by it.
UPGRADE_CODE = uuid.UUID("0670f3fd-f1a3-416c-b977-ad9ba167f8b8")
UPGRADE_CODE_TEXT = "{%s}" % str(UPGRADE_CODE).upper()
ARCHES = {
    # wixl's name, the summary's platform, the folder, 64-bit component
    "x64": ("x64", "x64", "ProgramFiles64Folder", "yes"),
    "x86": ("x86", "Intel", "ProgramFilesFolder", "no"),
}
RUSSIAN = 1049
CODE_PAGE = 1251


def upgrade_queries(version):
    """wixl's major upgrade finds only older versions. Its row is replaced by
    one that also finds the other build of the same version (1: migrate the
    features; 512: the upper bound included), so that a machine holds one
    Tervalen and one shortcut. Windows Installer never counts the package
    being installed among the products it replaces."""
    return ["DELETE FROM `Upgrade` WHERE `ActionProperty` = 'WIX_UPGRADE_DETECTED'",
            "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) "
            f"VALUES ('{UPGRADE_CODE_TEXT}', '{version}', 513, 'WIX_UPGRADE_DETECTED')"]


def version_strings(program):
    """The string block of a program's version resource, as text."""
    pe = pefile.PE(data=program, fast_load=True)
    pe.parse_data_directories([pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    strings = {}
    for info in getattr(pe, "FileInfo", [[]])[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def guid(name):
    return "{%s}" % str(uuid.uuid5(UPGRADE_CODE, name)).upper()


def fill_template(fields):
    text = TEMPLATE.read_text(encoding="utf-8")
    for name, value in fields.items():
        text = text.replace(f"@{name}@", escape(value, {'"': "&quot;"}))
    if re.search(r"@[A-Z_]+@", text):
        sys.exit("installer_package: a placeholder of Tervalen.wxs is left unfilled")
    return text


# The summary information stream of an MSI (a compound file): its property
# set holds the package code, the platform and language, and two dates.
SUMMARY_STREAM = "\x05SummaryInformation"
PID_TEMPLATE, PID_REVNUMBER, PID_CREATE_DTM, PID_LASTSAVE_DTM = 7, 9, 12, 13
VT_LPSTR, VT_FILETIME = 30, 64
FILETIME_UNIX_EPOCH = 116444736000000000


def stream_places(data, name):
    """The file offsets, in order, of every byte of the compound file's
    stream `name` (version 3, as wixl writes)."""
    sector_size = 1 << struct.unpack_from("<H", data, 0x1E)[0]
    mini_size = 1 << struct.unpack_from("<H", data, 0x20)[0]
    first_directory, = struct.unpack_from("<I", data, 0x30)
    cutoff, first_minifat = struct.unpack_from("<II", data, 0x38)
    fat_sectors = [s for s in struct.unpack_from("<109I", data, 0x4C) if s < 0xFFFFFFFA]
    if struct.unpack_from("<I", data, 0x48)[0]:
        sys.exit("installer_package: a compound file too large for this reader")

    def sector(number):
        return 512 + number * sector_size

    fat = []
    for number in fat_sectors:
        fat += struct.unpack_from(f"<{sector_size // 4}I", data, sector(number))

    def chain(start, table):
        while start < 0xFFFFFFFA:
            yield start
            start = table[start]

    def places(start, size, table, unit, place_of):
        found = []
        for number in chain(start, table):
            found += range(place_of(number), place_of(number) + unit)
        return found[:size]

    directory = places(first_directory, 1 << 30, fat, sector_size, sector)
    entries = [bytes(data[p] for p in directory[i:i + 128]) for i in range(0, len(directory), 128)]
    root_start, root_size = struct.unpack_from("<II", entries[0], 0x74)
    for entry in entries:
        length, = struct.unpack_from("<H", entry, 0x40)
        if length and entry[:length - 2].decode("utf-16-le") == name:
            start, size = struct.unpack_from("<II", entry, 0x74)
            if size >= cutoff:
                return places(start, size, fat, sector_size, sector)
            mini_stream = places(root_start, root_size, fat, sector_size, sector)
            minifat = [entry for number in chain(first_minifat, fat)
                       for entry in struct.unpack_from(f"<{sector_size // 4}I", data, sector(number))]
            return places(start, size, minifat, mini_size, lambda n: mini_stream[n * mini_size])
    sys.exit(f"installer_package: no stream {name!r} in the package")


def restamp_summary(path, package_code, platform, epoch):
    """Writes the package code, Russian as the language, and the commit's
    time into the summary wixl wrote, in place: each new value is as long
    as the old one."""
    data = bytearray(path.read_bytes())
    places = stream_places(data, SUMMARY_STREAM)
    stream = bytearray(data[p] for p in places)
    section, = struct.unpack_from("<I", stream, 44)
    count, = struct.unpack_from("<I", stream, section + 4)
    filetime = struct.pack("<Q", FILETIME_UNIX_EPOCH + epoch * 10_000_000)
    new_values = {
        PID_TEMPLATE: f"{platform};{RUSSIAN}".encode("ascii"),
        PID_REVNUMBER: package_code.encode("ascii"),
        PID_CREATE_DTM: filetime,
        PID_LASTSAVE_DTM: filetime,
    }
    for index in range(count):
        pid, offset = struct.unpack_from("<II", stream, section + 8 + index * 8)
        if pid not in new_values:
            continue
        value_at = section + offset
        kind, = struct.unpack_from("<I", stream, value_at)
        value = new_values.pop(pid)
        if kind == VT_LPSTR:
            length, = struct.unpack_from("<I", stream, value_at + 4)
            old = bytes(stream[value_at + 8:value_at + 8 + length]).rstrip(b"\0")
            if len(old) != len(value):
                sys.exit(f"installer_package: wixl's summary value {old!r} is not as long as {value!r}")
            stream[value_at + 8:value_at + 8 + len(value)] = value
        elif kind == VT_FILETIME:
            stream[value_at + 4:value_at + 12] = value
    if new_values:
        sys.exit(f"installer_package: wixl's summary lacks the properties {sorted(new_values)}")
    for place, byte in zip(places, stream):
        data[place] = byte
    path.write_bytes(data)


def build_package(target, arch, version, program, epoch):
    """Writes the package of `program` (the built or signed bytes) to target."""
    wixl_arch, platform, program_files, win64 = ARCHES[arch]
    strings = version_strings(program)
    with tempfile.TemporaryDirectory() as staging_name:
        staging = Path(staging_name)
        (staging / "Tervalen.exe").write_bytes(program)
        (staging / "Tervalen.ico").write_bytes(ICON.read_bytes())
        source = fill_template({
            "PRODUCT_CODE": guid(f"product {version} {arch}"),
            "UPGRADE_CODE": UPGRADE_CODE_TEXT,
            # Component rules: one key path, one code, in every version.
            "COMPONENT_CODE": guid(f"component Program {arch}"),
            "VERSION": version,
            "PUBLISHER": strings["CompanyName"],
            "DESCRIPTION": strings["FileDescription"],
            "PROGRAM_FILES": program_files,
            "WIN64": win64,
            "PROGRAM": "Tervalen.exe",
            "ICON": "Tervalen.ico",
        })
        (staging / "Tervalen.wxs").write_text(source, encoding="utf-8")
        for entry in staging.iterdir():
            os.utime(entry, (epoch, epoch))
        built = staging / "Tervalen.msi"
        # wixl stores the database's texts in the code page libgsf takes from
        # the language it is told, and drops a text that does not fit (the
        # shortcut's comment, under a Western locale); it records no code
        # page, so Windows would read them in the system's. msibuild then
        # records 1251.
        (staging / "_ForceCodepage.idt").write_bytes(f"\r\n\r\n{CODE_PAGE}\t_ForceCodepage\r\n".encode("ascii"))
        environment = {**os.environ, "TZ": "UTC", "WINDOWS_LANGUAGE": "ru"}
        for command in (["wixl", "-a", wixl_arch, "-o", built.name, "Tervalen.wxs"],
                        ["msibuild", built.name, "-i", "_ForceCodepage.idt",
                         *(argument for query in upgrade_queries(version) for argument in ("-q", query))]):
            done = subprocess.run(command, cwd=staging, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                  env=environment)
            if done.returncode != 0 or not built.exists():
                sys.exit(f"installer_package: {command[0]} failed:\n{done.stderr}")
        contents = hashlib.sha256(source.encode("utf-8") + program + ICON.read_bytes()).hexdigest()
        restamp_summary(built, guid(f"package {contents}"), platform, epoch)
        Path(target).write_bytes(built.read_bytes())


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    target, arch, version, program, epoch = sys.argv[1:]
    build_package(Path(target), arch, version, Path(program).read_bytes(), int(epoch))


if __name__ == "__main__":
    main()
