#!/usr/bin/python3
"""Checks how the program's executables are built: hardened (ASLR, with the
relocations it needs, and DEP; high-entropy ASLR too where the image is
64-bit, the only kind that has it), statically linked (no compiler runtime DLL
to ship beside them), and importing only DLLs that Windows always loads from
the system folder, so that no DLL beside the executable or in the current
directory is ever taken. Nothing it imports may be missing on Windows 7 SP1
without its DLL-search update, or the program would not start there.

usage: check_executable.py EXE..."""
import sys

import pefile

# Windows' KnownDLLs that the program may import.
KNOWN_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "msvcrt.dll", "advapi32.dll"}
# What that update (KB2533623) added to kernel32; the program looks them up at run time.
NOT_ON_PLAIN_WINDOWS_7 = {"SetDefaultDllDirectories", "AddDllDirectory", "RemoveDllDirectory"}
FLAGS = {"DYNAMIC_BASE": 0x0040, "NX_COMPAT": 0x0100, "HIGH_ENTROPY_VA": 0x0020}
# By the optional header's magic: PE32+ (64-bit) or PE32 (32-bit).
KINDS = {0x20B: ("64-bit", {"DYNAMIC_BASE", "NX_COMPAT", "HIGH_ENTROPY_VA"}),
         0x10B: ("32-bit", {"DYNAMIC_BASE", "NX_COMPAT"})}
GUI_SUBSYSTEM = 2
RELOCS_STRIPPED = 0x0001
BASE_RELOCATION = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]


def check(exe):
    pe = pefile.PE(exe)
    optional = pe.OPTIONAL_HEADER
    if optional.Magic not in KINDS:
        return ["not a Windows executable (optional header magic %#x)" % optional.Magic], ""
    kind, required = KINDS[optional.Magic]
    import_entries = getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
    imports = {entry.dll.decode().lower() for entry in import_entries}
    functions = {f.name.decode() for entry in import_entries for f in entry.imports if f.name}
    flags = {name for name, bit in FLAGS.items() if optional.DllCharacteristics & bit}
    failures = []
    if not imports:
        failures.append("no imports read")
    if imports - KNOWN_DLLS:
        failures.append("imports DLLs that may be taken from beside the executable: %s" % sorted(imports - KNOWN_DLLS))
    if functions & NOT_ON_PLAIN_WINDOWS_7:
        failures.append("imports what Windows 7 SP1 may lack: %s" % sorted(functions & NOT_ON_PLAIN_WINDOWS_7))
    if required - flags:
        failures.append("missing hardening flags: %s" % sorted(required - flags))
    # Without relocations the loader cannot move the image: no ASLR, whatever the flag says.
    if pe.FILE_HEADER.Characteristics & RELOCS_STRIPPED or not optional.DATA_DIRECTORY[BASE_RELOCATION].Size:
        failures.append("no relocations: the image cannot be moved")
    if optional.Subsystem != GUI_SUBSYSTEM:
        failures.append("not a Windows GUI program (subsystem %d)" % optional.Subsystem)
    summary = "%s | imports: %s | flags: %s" % (kind, ", ".join(sorted(imports)), ", ".join(sorted(flags)))
    return failures, summary


def main(*executables):
    failed = not executables
    for exe in executables:
        failures, summary = check(exe)
        for failure in failures:
            print("%s: %s" % (exe, failure))
        print("%s: %s" % (exe, summary))
        failed = failed or bool(failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
