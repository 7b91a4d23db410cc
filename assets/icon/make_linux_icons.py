"""Draws the Linux desktop's icons from the publisher's mark that
make_icon.py gives the Windows program: the same shapes on the same 32-unit
grid, as a scalable SVG and as PNGs in the sizes desktops ask for.

Usage: make_linux_icons.py FOLDER  (writes tervalen.svg, tervalen-48.png,
tervalen-128.png, tervalen-256.png)"""
import pathlib
import sys

from PIL import Image, ImageDraw

GREY, NAVY, WHITE, YELLOW = "#808080", "#000080", "#ffffff", "#ffff00"

# (colour, polygon) in grid units, painted in order: the grey border, the
# navy tile, the serif "T" and the yellow foundation bar.
SHAPES = [
    (GREY, [(0, 0), (32, 0), (32, 32), (0, 32)]),
    (NAVY, [(1, 1), (31, 1), (31, 31), (1, 31)]),
    (WHITE, [(5, 4), (27, 4), (27, 11), (23, 7), (19, 7), (19, 23), (21, 24), (21, 26),
             (11, 26), (11, 24), (13, 23), (13, 7), (9, 7), (5, 11)]),
    (YELLOW, [(3, 27), (29, 27), (29, 29), (3, 29)]),
]
SIZES = (48, 128, 256)
# Drawn this many times larger, then reduced, for smooth edges.
OVERSAMPLE = 4


def svg():
    paths = "".join(
        f'  <polygon fill="{colour}" points="{" ".join(f"{x},{y}" for x, y in points)}"/>\n'
        for colour, points in SHAPES)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">\n'
            f"{paths}</svg>\n")


def png(size):
    large = size * OVERSAMPLE
    image = Image.new("RGB", (large, large))
    draw = ImageDraw.Draw(image)
    unit = large / 32
    for colour, points in SHAPES:
        draw.polygon([(x * unit, y * unit) for x, y in points], fill=colour)
    return image.resize((size, size), Image.LANCZOS)


if __name__ == "__main__":
    folder = pathlib.Path(sys.argv[1])
    (folder / "tervalen.svg").write_text(svg(), encoding="utf-8")
    for size in SIZES:
        png(size).save(folder / f"tervalen-{size}.png", optimize=True)
