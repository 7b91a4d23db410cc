#!/usr/bin/python3
"""Checks how the program's executables are built: hardened as the build
claims (ASLR, with the relocations it needs, DEP and stack protection in
every image; high-entropy ASLR where the image is 64-bit, the only kind that
has it; the NO_SEH mark where it is 32-bit, true only while the image never
registers an SEH handler), statically linked (no compiler runtime DLL to ship
beside them), and importing only DLLs that Windows always loads from the
system folder, so that no DLL beside the executable or in the current
directory is ever taken. Nothing it imports may be missing on Windows 7 SP1
without its DLL-search update, or the program would not start there. The
CET shadow-stack mark and Control Flow Guard, which no build claims (Debian's
mingw-w64 toolchains cannot give them), are reported when present.

usage: check_executable.py EXE..."""
import re
import sys

import pefile

# Windows' KnownDLLs that the program may import.
KNOWN_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "msvcrt.dll", "advapi32.dll"}
# What that update (KB2533623) added to kernel32; the program looks them up at run time.
NOT_ON_PLAIN_WINDOWS_7 = {"SetDefaultDllDirectories", "AddDllDirectory", "RemoveDllDirectory"}
FLAGS = {"DYNAMIC_BASE": 0x0040, "NX_COMPAT": 0x0100, "HIGH_ENTROPY_VA": 0x0020, "NO_SEH": 0x0400}
# By the optional header's magic: PE32+ (64-bit) or PE32 (32-bit).
KINDS = {0x20B: ("64-bit", {"DYNAMIC_BASE", "NX_COMPAT", "HIGH_ENTROPY_VA"}),
         0x10B: ("32-bit", {"DYNAMIC_BASE", "NX_COMPAT", "NO_SEH"})}
# mingw's libssp, linked only where compiled code checks a stack guard: its
# failure message, and the random source it draws the guard from at start.
STACK_SMASHING = b"*** stack smashing detected ***"
GUARD_SOURCE = ("advapi32.dll", "CryptGenRandom")
# A 32-bit image registers an SEH handler by writing the head of the chain at
# fs:[0]: mov fs:[0], eax / mov fs:[0], reg / pop fs:[0] / mov fs:[0], imm32.
SEH_CHAIN_WRITE = re.compile(rb"\x64(?:\xa3|\x89[\x05\x0d\x15\x1d\x25\x2d\x35\x3d]|\x8f\x05|\xc7\x05)\x00\x00\x00\x00")
EXECUTABLE_SECTION = 0x20000000
DEBUG_TYPE_EX_DLLCHARACTERISTICS = 20
CET_COMPAT = 0x0001
GUARD_CF_INSTRUMENTED = 0x0100
GUI_SUBSYSTEM = 2
RELOCS_STRIPPED = 0x0001
BASE_RELOCATION = pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_BASERELOC"]


def seh_chain_writes(pe):
    """Where the image's code writes the head of the SEH chain (file offsets)."""
    return ["%#x" % (section.PointerToRawData + match.start())
            for section in pe.sections if section.Characteristics & EXECUTABLE_SECTION
            for match in SEH_CHAIN_WRITE.finditer(section.get_data())]


def unclaimed_marks(pe):
    """The CET shadow-stack-compatible mark and Control Flow Guard, where the image has them."""
    marks = []
    for entry in getattr(pe, "DIRECTORY_ENTRY_DEBUG", []):
        if (entry.struct.Type == DEBUG_TYPE_EX_DLLCHARACTERISTICS
                and pe.get_dword_at_rva(entry.struct.AddressOfRawData) & CET_COMPAT):
            marks.append("CET_COMPAT")
    load_config = getattr(pe, "DIRECTORY_ENTRY_LOAD_CONFIG", None)
    if load_config and getattr(load_config.struct, "GuardFlags", 0) & GUARD_CF_INSTRUMENTED:
        marks.append("CFG")
    return marks


def check(exe):
    pe = pefile.PE(exe)
    optional = pe.OPTIONAL_HEADER
    if optional.Magic not in KINDS:
        return ["not a Windows executable (optional header magic %#x)" % optional.Magic], ""
    kind, required = KINDS[optional.Magic]
    import_entries = getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])
    imports = {entry.dll.decode().lower() for entry in import_entries}
    imported = {(entry.dll.decode().lower(), f.name.decode()) for entry in import_entries for f in entry.imports
                if f.name}
    functions = {function for _, function in imported}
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
    chain_writes = seh_chain_writes(pe) if "NO_SEH" in flags else []
    if chain_writes:
        failures.append("marked NO_SEH but registers SEH handlers (fs:[0] written at %s)" % ", ".join(chain_writes[:5]))
    stack_protection = pe.__data__.find(STACK_SMASHING) >= 0 and GUARD_SOURCE in imported
    if not stack_protection:
        failures.append("no stack protection: no stack guard checked, or none drawn at random")
    # Without relocations the loader cannot move the image: no ASLR, whatever the flag says.
    if pe.FILE_HEADER.Characteristics & RELOCS_STRIPPED or not optional.DATA_DIRECTORY[BASE_RELOCATION].Size:
        failures.append("no relocations: the image cannot be moved")
    if optional.Subsystem != GUI_SUBSYSTEM:
        failures.append("not a Windows GUI program (subsystem %d)" % optional.Subsystem)
    marks = sorted(flags) + (["stack protection"] if stack_protection else []) + unclaimed_marks(pe)
    summary = "%s | imports: %s | marks: %s" % (kind, ", ".join(sorted(imports)), ", ".join(marks))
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
