#!/usr/bin/python3
"""Builds what a publisher ships from the two built programs:

    make-dist.py OUT_DIR X64_EXE X86_EXE [LINUX_DEB]

into OUT_DIR: Tervalen-<version>-windows-x64.zip, Tervalen-<version>-windows-x86.zip,
Tervalen-<version>-web.zip (the page and documents for readers with neither
Windows nor Linux, see reader_page.py; the disc carries them too),
Tervalen-<version>.iso, the installer packages Tervalen-<version>-windows-x64.msi
and Tervalen-<version>-windows-x86.msi, the Linux package as it is given (made by
CPack in the Linux build tree, tervalen_<version>+deb<release>_amd64.deb), and SHA256SUMS.
With SIGN_PKCS12 (see authenticode.py), the programs and packages are signed.

Byte for byte reproducible: every date inside is the commit's time (or
SOURCE_DATE_EPOCH when set), entries are in a fixed order, and nothing of the
machine (owners, permissions, file times, time zone) gets in.
"""
import hashlib
import os
import stat
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

# The modules beside this script are imported without leaving a cache in the sources.
sys.dont_write_bytecode = True
import authenticode  # noqa: E402
import installer_package  # noqa: E402
import reader_page  # noqa: E402

SOURCE = Path(__file__).resolve().parent.parent
PACKAGING = SOURCE / "packaging" / "windows"
NOTE_NAME = "README.txt"
PROGRAM_NAME = "Tervalen.exe"
ICON_NAME = "Tervalen.ico"
VOLUME_LABEL = "TERVALEN"
FILE_ATTRIBUTE_ARCHIVE = 0x20
# A zip file's dates cannot be earlier than the MS-DOS epoch.
EARLIEST_ZIP_TIME = 315532800


def source_date_epoch():
    if "SOURCE_DATE_EPOCH" in os.environ:
        return int(os.environ["SOURCE_DATE_EPOCH"])
    try:
        out = subprocess.run(["git", "-C", str(SOURCE), "log", "-1", "--format=%ct"],
                             check=True, capture_output=True, text=True).stdout
        return int(out)
    except (OSError, subprocess.CalledProcessError, ValueError):
        sys.exit("make-dist: git cannot tell the commit's time here; set SOURCE_DATE_EPOCH to the release's time")


def windows_text(text):
    """Notepad on Windows 7 shows LF-only text as one line, and reads UTF-8
    right on any system code page only with the byte order mark."""
    return text.replace("\r\n", "\n").replace("\n", "\r\n")


def reader_note(version):
    text = (PACKAGING / "README.txt").read_text(encoding="utf-8").replace("@VERSION@", version)
    return b"\xef\xbb\xbf" + windows_text(text).encode("utf-8")


def write_atomically(path, write):
    partial = path.with_name(path.name + ".partial")
    write(partial)
    partial.replace(path)


def write_zip(path, entries, epoch, unix_mode=None):
    """With `unix_mode`, every entry is made on Unix with that mode, for a web
    server; Debian's unzip also reads a UTF-8 name right only from such an
    entry, taking an MS-DOS entry's name for one in a DOS code page."""
    date_time = time.gmtime(max(epoch, EARLIEST_ZIP_TIME))[:6]

    def write(target):
        with zipfile.ZipFile(target, "w") as archive:
            for name, data in sorted(entries.items()):
                info = zipfile.ZipInfo(name, date_time)
                info.compress_type = zipfile.ZIP_DEFLATED
                if unix_mode is None:
                    # Made on "MS-DOS" with the archive attribute only, as Windows
                    # packs files: no Unix owner or mode of the packing machine.
                    info.create_system = 0
                    info.external_attr = FILE_ATTRIBUTE_ARCHIVE
                else:
                    info.create_system = 3
                    info.external_attr = (stat.S_IFREG | unix_mode) << 16
                archive.writestr(info, data, compresslevel=9)

    write_atomically(path, write)


def write_iso(path, files, epoch):
    with tempfile.TemporaryDirectory() as staging_name:
        staging = Path(staging_name)
        for name, data in files.items():
            (staging / name).parent.mkdir(parents=True, exist_ok=True)
            (staging / name).write_bytes(data)
        for entry in [staging, *staging.rglob("*")]:
            os.utime(entry, (epoch, epoch))
        volume_time = time.strftime("%Y%m%d%H%M%S00", time.gmtime(epoch))

        def write(target):
            target.unlink(missing_ok=True)  # an existing image would be extended, not replaced
            done = subprocess.run(
                ["xorriso", "-no_rc", "-report_about", "SORRY",
                 "-outdev", f"stdio:{target}",
                 "-volid", VOLUME_LABEL, "-publisher", "Tervalen", "-application_id", "Tervalen",
                 # Windows reads the Joliet tree; Rock Ridge would only carry
                 # this machine's owners and modes.
                 "-joliet", "on", "-rockridge", "off",
                 # The staged names are UTF-8 whatever the locale; under "C"
                 # xorriso would write the Joliet names as underscores.
                 "-local_charset", "UTF-8",
                 "-volume_date", "uuid", volume_time,
                 "-volume_date", "c", f"={epoch}", "-volume_date", "m", f"={epoch}",
                 "-volume_date", "f", f"={epoch}",
                 "-volume_date", "all_file_dates", f"={epoch}", "-iso_nowtime", f"={epoch}",
                 "-map", str(staging), "/"],
                stdin=subprocess.DEVNULL, capture_output=True, text=True,
                env={**os.environ, "SOURCE_DATE_EPOCH": str(epoch), "TZ": "UTC"})
            if done.returncode != 0:
                sys.exit(f"make-dist: xorriso failed:\n{done.stderr}")

        write_atomically(path, write)


def add_reader_page(out, version, disc, epoch):
    """Puts the page and the documents on the disc and zips them for the
    publisher's website; the zip's name."""
    page = reader_page.files()
    disc.update(page)
    name = f"Tervalen-{version}-web.zip"
    write_zip(out / name, page, epoch, unix_mode=0o644)
    return name


def write_sums(out, names):
    lines = []
    for name in sorted(names):
        lines.append(f"{hashlib.sha256((out / name).read_bytes()).hexdigest()}  {name}\n")
    write_atomically(out / "SHA256SUMS", lambda target: target.write_text("".join(lines), encoding="ascii"))


def sign_programs(programs, signer):
    if not signer:
        print("make-dist: no certificate (SIGN_PKCS12) given: the programs and installers are not signed")
        return programs
    return {arch: signer.sign(program, ".exe") for arch, program in programs.items()}


def write_installers(out, version, programs, signer, epoch):
    names = []
    for arch, program in programs.items():
        name = f"Tervalen-{version}-windows-{arch}.msi"

        def write(target):
            installer_package.build_package(target, arch, version, program, epoch)
            if signer:
                target.write_bytes(signer.sign(target.read_bytes(), ".msi"))

        write_atomically(out / name, write)
        names.append(name)
    return names


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    out, x64, x86 = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    linux_package = Path(sys.argv[4]) if len(sys.argv) == 5 else None
    version = (SOURCE / "VERSION").read_text(encoding="ascii").strip()
    epoch = source_date_epoch()
    note = reader_note(version)
    signer = authenticode.signer_from_environment(epoch)
    programs = sign_programs({"x64": x64.read_bytes(), "x86": x86.read_bytes()}, signer)
    out.mkdir(parents=True, exist_ok=True)

    names = []
    for arch, program in programs.items():
        name = f"Tervalen-{version}-windows-{arch}.zip"
        write_zip(out / name, {PROGRAM_NAME: program, NOTE_NAME: note}, epoch)
        names.append(name)

    disc = {
        NOTE_NAME: note,
        "autorun.inf": windows_text((PACKAGING / "autorun.inf").read_text(encoding="ascii")).encode("ascii"),
        ICON_NAME: (SOURCE / "assets" / "icon" / "tervalen.ico").read_bytes(),
    }
    for arch, program in programs.items():
        disc[f"{arch}/{PROGRAM_NAME}"] = program
    names.append(add_reader_page(out, version, disc, epoch))
    name = f"Tervalen-{version}.iso"
    write_iso(out / name, disc, epoch)
    names.append(name)

    names += write_installers(out, version, programs, signer, epoch)

    if linux_package:
        data = linux_package.read_bytes()
        write_atomically(out / linux_package.name, lambda target: target.write_bytes(data))
        names.append(linux_package.name)

    write_sums(out, names)
    for name in [*names, "SHA256SUMS"]:
        print(out / name)


if __name__ == "__main__":
    main()
