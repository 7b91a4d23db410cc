"""What the program's own sources say about its documents and its window, for
the scripts and tests that have to agree with the program: the catalogue
(documents/document_catalogue.h) and its buttons' spoken names
(documents/spoken_names.h), the files the programs embed (assets/resources.rc)
and the main window's definition (ui/form1_definition.cpp).
Read from those files each time, so that nothing here is a second list."""
import re
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent


def _read(relative):
    return (SOURCE / relative).read_text(encoding="utf-8")


def catalogue():
    """The catalogue's rows (control, caption, resource, file name), in tab order."""
    text = _read("documents/document_catalogue.h")
    declared = re.search(r"std::array<TDocumentEntry, (\d+)> DocumentCatalogue", text)
    rows = re.findall(r'\{"(Button\d+)",\s*"([^"]+)",\s*"(DOC\d+)",\s*"([^"]+)"\}', text)
    # A row written in a shape this reader misses must not drop a document silently.
    if not declared or len(rows) != int(declared.group(1)):
        raise ValueError("document_catalogue.h: the rows read do not match the array's size")
    return [dict(control=c, caption=t, resource=r, file=f) for c, t, r, f in rows]


def spoken_names():
    """What screen readers call each document's button, by control name."""
    names = dict(re.findall(r'\{"(Button\d+)",\s*"([^"]+)"\}', _read("documents/spoken_names.h")))
    if set(names) != {row["control"] for row in catalogue()}:
        raise ValueError("spoken_names.h: the names read do not match the catalogue's buttons")
    return names


def embedded(resource):
    """The committed file the programs carry under the resource name `resource` (DOC1, COVER)."""
    found = re.search(rf'^{re.escape(resource)}\s+\w+\s+"([^"]+)"', _read("assets/resources.rc"), re.MULTILINE)
    if not found:
        raise KeyError(f"assets/resources.rc embeds no {resource}")
    return SOURCE / "assets" / found.group(1)


def asset_of(row):
    """The bytes of a catalogue row's document, as the programs write it."""
    return embedded(row["resource"]).read_bytes()


def _fields(block, constants):
    """A designated initializer's fields: texts, numbers and the file's named text constants."""
    return {name: constants.get(value, value).strip('"')
            for name, value in re.findall(r'\.(\w+) = ("[^"]*"|-?\d+|k\w+)', block)}


def window():
    """The main window: its caption and client size, and each control's parent,
    caption, name for screen readers (its caption unless it has a name of its
    own), description for them (the name of the control it is described by),
    left, top, width and height (a button's caption is its catalogue row's,
    its name its spoken name), by control name."""
    text = _read("ui/form1_definition.cpp")
    constants = dict(re.findall(r'constexpr std::string_view (k\w+) = ("[^"]*");', text))
    form = _fields(re.search(r"Form1Definition\{(.*?)\};", text, re.DOTALL).group(1), constants)
    helper = _fields(re.search(r"constexpr TControlDefinition Button\((.*?)\n\}", text, re.DOTALL).group(1),
                     constants)
    captions = {row["control"]: row["caption"] for row in catalogue()}
    spoken = spoken_names()
    controls = {}
    for block in re.findall(r"TControlDefinition\{(.*?)\}", text, re.DOTALL):
        fields = _fields(block, constants)
        controls[fields["name"]] = dict(parent=fields.get("parent"), caption=fields.get("caption"),
                                        accessible_name=fields.get("accessibleName", fields.get("caption")),
                                        described_by=fields.get("describedBy"),
                                        place=tuple(int(fields.get(k, 0)) for k in ("left", "top", "width", "height")))
    for name, left, top, width in re.findall(r'Button\("(Button\d+)", (\d+), (\d+), (\d+),', text):
        controls[name] = dict(parent=helper["parent"], caption=captions[name], accessible_name=spoken[name],
                              described_by=None,
                              place=(int(left), int(top), int(width), int(helper["height"])))
    for control in controls.values():
        described_by = control.pop("described_by")
        control["description"] = controls[described_by]["accessible_name"] if described_by else None
    return dict(caption=form["caption"], client=(int(form["clientWidth"]), int(form["clientHeight"])),
                controls=controls)


def button_places():
    """Each button's designed left, top, width and height, by control name."""
    return {name: control["place"] for name, control in window()["controls"].items() if name.startswith("Button")}
