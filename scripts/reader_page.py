"""The documents for readers with neither Windows nor Linux: a page in the
likeness of the program's window, index.html, whose buttons are links to the
seven documents, kept as plain files in the folder "Документы" beside it.
Opened from the disc or from a website alike: relative links, no script,
nothing fetched from elsewhere.

Everything comes from the program's own sources (program_definition): the
catalogue's captions, order and file names, the files the programs embed, and
the window's caption, page and places, and the names the window gives the cover
and the buttons for screen readers."""
import subprocess
import sys
from html import escape
from urllib.parse import quote

import program_definition

FOLDER = "Документы"
PAGE_NAME = "index.html"
COVER_NAME = "cover.jpg"
TITLE = "Tervalen — документы к книге «Экономика строительства»"
# Height of the page's tab above the sheet, as Windows draws it at 96 dpi.
TAB_HEIGHT = 21
# From this width on the page is laid out as the window is; narrower, for a
# phone, it is one column of large buttons under the cover.
WIDE = 736


def cover():
    """The cover at a quarter of its size (440 x 623): still three device pixels
    to each of the window's 137 x 193 CSS pixels, for a phone's sharp screen,
    at a sixth of the bytes. libjpeg's own scaling in the decoder, an exact
    factor, so that the same libjpeg gives the same bytes every time."""
    source = program_definition.embedded("COVER")
    try:
        pixels = subprocess.run(["djpeg", "-scale", "1/4", str(source)],
                                check=True, capture_output=True).stdout
        return subprocess.run(["cjpeg", "-quality", "85", "-optimize"], input=pixels,
                              check=True, capture_output=True).stdout
    except (OSError, subprocess.CalledProcessError) as failure:
        sys.exit(f"make-dist: cannot scale the cover with libjpeg's djpeg and cjpeg: {failure}")


def _place(selector, left, top, width, height):
    return f"{selector} {{ left: {left}px; top: {top}px; width: {width}px; height: {height}px; }}"


def page(rows, window):
    controls = window["controls"]
    client_width, client_height = window["client"]
    pages = controls["PageControl1"]["place"]
    sheet_caption = controls["TabSheet1"]["caption"]
    image = controls["Image1"]["place"]
    # The cover's text alternative is the name screen readers hear in the window.
    cover_text = controls["Image1"]["accessible_name"]
    places = "\n".join("  " + _place(f"#{row['control']}", *controls[row["control"]]["place"]) for row in rows)

    def spoken(row):
        # A screen reader says a button by the window's spoken name where the
        # caption, which the page shows as printed, would be misread.
        name = controls[row["control"]]["accessible_name"]
        return "" if name == row["caption"] else f' aria-label="{escape(name)}"'

    links = "\n".join(
        f'<li><a id="{row["control"]}" href="{quote(FOLDER + "/" + row["file"])}"{spoken(row)} download>'
        f'{escape(row["caption"])}</a></li>' for row in rows)
    return f"""<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{escape(TITLE)}</title>
<style>
html {{ color-scheme: light; }}
body {{ margin: 0; background: #dfe3e8; color: #000;
  font: 16px Tahoma, "Microsoft Sans Serif", Arial, "Liberation Sans", sans-serif; }}
.window {{ background: #f0f0f0; }}
.caption {{ margin: 0; padding: 0 8px; background: #fff; font-size: 12px; font-weight: normal; line-height: 30px; }}
.client {{ display: block; padding: 8px; }}
.tab {{ display: inline-block; margin: 0 0 -1px 2px; padding: 0 8px; border: 1px solid #d9d9d9;
  border-bottom: none; background: #fff; font-size: 14px; font-weight: bold; line-height: 32px; }}
.sheet {{ padding: 16px; border: 1px solid #d9d9d9; background: #fff; }}
.sheet ul {{ margin: 0; padding: 0; list-style: none; }}
.cover {{ display: block; margin: 0 auto 16px; }}
.sheet a {{ display: flex; align-items: center; justify-content: center; box-sizing: border-box;
  min-height: 48px; margin-top: 8px; padding: 8px; text-align: center;
  border: 1px solid #adadad; background: #e1e1e1; color: #000; text-decoration: none; }}
.sheet a:hover {{ border-color: #0078d7; background: #e5f1fb; }}
.sheet a:active {{ border-color: #005499; background: #cce4f7; }}
.sheet a:focus-visible {{ outline: 1px dotted #000; outline-offset: -4px; }}
@media (min-width: {WIDE}px) {{
  body {{ padding: 24px 8px; font-size: 11px; }}
  .window {{ width: {client_width}px; margin: 0 auto; border: 1px solid #7a7a7a;
    box-shadow: 0 4px 16px rgba(0, 0, 0, .25); }}
  .client {{ position: relative; height: {client_height}px; padding: 0; }}
  {_place(".pages", *pages)}
  .pages, .tab, .sheet, .sheet a, .cover {{ position: absolute; margin: 0; }}
  .tab {{ left: 2px; top: 0; box-sizing: border-box; height: {TAB_HEIGHT + 1}px; font-size: 11px;
    line-height: {TAB_HEIGHT}px; z-index: 1; }}
  .sheet {{ left: 0; top: {TAB_HEIGHT}px; right: 0; bottom: 0; padding: 0; }}
  .sheet a {{ min-height: 0; padding: 0 4px; white-space: nowrap; }}
  {_place(".cover", *image)}
{places}
}}
</style>
</head>
<body>
<div class="window">
<h1 class="caption">{escape(window["caption"])}</h1>
<main class="client">
<section class="pages" aria-labelledby="page">
<h2 class="tab" id="page">{escape(sheet_caption)}</h2>
<div class="sheet">
<img class="cover" src="{COVER_NAME}" width="{image[2]}" height="{image[3]}" alt="{escape(cover_text)}">
<ul>
{links}
</ul>
</div>
</section>
</main>
</div>
</body>
</html>
"""


def files():
    """The page, its cover and the documents, by their paths from the page's folder."""
    rows = program_definition.catalogue()
    made = {PAGE_NAME: page(rows, program_definition.window()).encode("utf-8"), COVER_NAME: cover()}
    for row in rows:
        made[f"{FOLDER}/{row['file']}"] = program_definition.asset_of(row)
    return made
