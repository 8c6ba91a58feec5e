#!/usr/bin/python3
"""Writes a copy of a font with its average character width set to half an
em, under another family name.

    half-width-font.py FONT_FILE INDEX FAMILY OUTPUT

Wine makes a one-line edit at least one average character (the font's OS/2
xAvgCharWidth) wide and lays its text out in that width even where the
control is narrower, so a right-aligned digit in a narrow number box is
pushed out of sight. A CJK font counts its full-width characters into that
average (a whole em); the dialog font on Windows reports half an em, the
width of its digits. Only that figure and the names change: the glyphs, the
character map and every other metric stay as they are.
"""
import sys

from fontTools.ttLib import TTFont

FAMILY_NAMES = (1, 4, 16)  # family, full name, typographic family
POSTSCRIPT_NAMES = (3, 6)  # unique id, PostScript name
DROPPED_NAMES = (17,)  # typographic subfamily: the subfamily (2) says it


def main(source: str, index: str, family: str, output: str) -> None:
    font = TTFont(source, fontNumber=int(index), lazy=True)
    font["OS/2"].xAvgCharWidth = font["head"].unitsPerEm // 2
    names = font["name"]
    names.names = [
        record
        for record in names.names
        if record.nameID not in FAMILY_NAMES + POSTSCRIPT_NAMES + DROPPED_NAMES
    ]
    for name_id in FAMILY_NAMES:
        names.setName(family, name_id, 3, 1, 0x409)
    for name_id in POSTSCRIPT_NAMES:
        names.setName(family.replace(" ", ""), name_id, 3, 1, 0x409)
    font.save(output)


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    main(*sys.argv[1:])
