#!/usr/bin/python3
"""Reads back what each built executable says about itself: the version block
(Russian string block, the project's version from the file VERSION) and the
manifest (system DPI aware, Windows 7 to 11, asInvoker, classic look).

usage: check_identity.py VERSION_FILE EXE... """
import sys
import xml.etree.ElementTree as ElementTree

import pefile

EXPECTED_STRINGS = {
    "ProductName": "Tervalen",
    "CompanyName": "Tervalen",
    "OriginalFilename": "Tervalen.exe",
    "InternalName": "Tervalen",
}
RUSSIAN_UNICODE = "041904b0"
TRANSLATION = [(0x0419, 1200)]
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
RT_MANIFEST = 24


def version_numbers(text):
    numbers = [int(part) for part in text.split(".")]
    return (numbers + [0, 0, 0, 0])[:4]


def check_version(pe, version):
    failures = []
    if not hasattr(pe, "VS_FIXEDFILEINFO"):
        return ["no version block"]
    fixed = pe.VS_FIXEDFILEINFO[0]
    for name, ms, ls in (("file", fixed.FileVersionMS, fixed.FileVersionLS),
                         ("product", fixed.ProductVersionMS, fixed.ProductVersionLS)):
        found = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
        if found != version_numbers(version):
            failures.append("fixed %s version %s, not %s" % (name, found, version))
    tables = {}
    translations = []
    for info in pe.FileInfo[0]:
        if info.Key == b"StringFileInfo":
            for table in info.StringTable:
                tables[table.LangID.decode().lower()] = {k.decode(): v.decode() for k, v in table.entries.items()}
        if info.Key == b"VarFileInfo":
            for var in info.Var:
                value = var.entry.get(b"Translation")
                if value:
                    words = [int(word, 16) for word in value.split()]
                    translations += [(words[i], words[i + 1]) for i in range(0, len(words), 2)]
    if list(tables) != [RUSSIAN_UNICODE]:
        failures.append("string blocks %s, not only %s" % (sorted(tables), RUSSIAN_UNICODE))
    if translations != TRANSLATION:
        failures.append("translation %s, not %s" % (translations, TRANSLATION))
    strings = tables.get(RUSSIAN_UNICODE, {})
    expected = dict(EXPECTED_STRINGS, FileVersion=version, ProductVersion=version)
    for key, value in expected.items():
        if strings.get(key) != value:
            failures.append("%s is %r, not %r" % (key, strings.get(key), value))
    description = strings.get("FileDescription", "")
    if not description or "\n" in description or not any("а" <= c <= "я" for c in description.lower()):
        failures.append("FileDescription %r is not one line of Russian" % description)
    if "Tervalen" not in strings.get("LegalCopyright", "") or "©" not in strings.get("LegalCopyright", ""):
        failures.append("LegalCopyright %r does not name Tervalen with ©" % strings.get("LegalCopyright"))
    return failures


def manifest_of(pe):
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id == RT_MANIFEST:
            entries = [(name.id, language) for name in kind.directory.entries for language in name.directory.entries]
            if [entry_id for entry_id, _ in entries] != [1]:
                return None, "manifest resources %s, not one numbered 1" % [entry_id for entry_id, _ in entries]
            data = entries[0][1].data.struct
            return pe.get_data(data.OffsetToData, data.Size), None
    return None, "no manifest"


def check_manifest(pe):
    data, failure = manifest_of(pe)
    if failure:
        return [failure]
    root = ElementTree.fromstring(data)
    failures = []
    levels = [(e.get("level"), e.get("uiAccess")) for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != [("asInvoker", "false")]:
        failures.append("execution level %s, not asInvoker without uiAccess" % levels)
    supported = {e.get("Id").lower() for e in root.iter(COMPATIBILITY + "supportedOS")}
    if supported != SUPPORTED_OS:
        failures.append("supported systems %s, not Windows 7 to 11" % sorted(supported))
    aware = [e.text.strip().lower() for e in root.iter(SETTINGS_2005 + "dpiAware")]
    if aware != ["true"]:
        failures.append("dpiAware %s, not system aware (true)" % aware)
    per_monitor = [e.tag for e in root.iter() if e.tag.endswith("}dpiAwareness")]
    if per_monitor:
        failures.append("declares %s: the program scales once, by the system density" % per_monitor)
    # Visual styles come with a dependency on the common controls version 6.
    dependencies = [e.get("name") for e in root.iter(ASM_V1 + "assemblyIdentity") if e.get("name") != "Tervalen"]
    if dependencies or list(root.iter(ASM_V1 + "dependency")):
        failures.append("depends on other assemblies %s: the classic look would go" % dependencies)
    return failures


def main(version_file, *executables):
    with open(version_file) as f:
        version = f.read().strip()
    failed = False
    for exe in executables:
        pe = pefile.PE(exe)
        failures = check_version(pe, version) + check_manifest(pe)
        for failure in failures:
            print("%s: %s" % (exe, failure))
        print("%s: %s" % (exe, "FAILED" if failures else "version %s, manifest as declared" % version))
        failed = failed or bool(failures)
    return 1 if failed or not executables else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
