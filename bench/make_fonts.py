#!/usr/bin/python3
"""Writes the benchmark's fixtures: tiny TrueType fonts with distinct family names, in
folders of 1 000, and one private fontconfig configuration per font count that adds the
first N of them to the system's own fonts (so the interface and CJK fonts stay).

usage: make_fonts.py OUT_DIR N [N ...]     (N a multiple of 1 000)
Existing folders are kept, so a second run only writes the configurations.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

PER_FOLDER = 1000
CHARS = [chr(c) for c in list(range(0x30, 0x3A)) + list(range(0x41, 0x5B)) + list(range(0x61, 0x7B))]


def builder():
    names = [".notdef", "space"] + ["g%04x" % ord(c) for c in CHARS]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    cmap = {0x20: "space"}
    cmap.update({ord(c): "g%04x" % ord(c) for c in CHARS})
    fb.setupCharacterMap(cmap)
    glyphs = {}
    for i, name in enumerate(names):
        pen = TTGlyphPen(None)
        if name != "space":
            width = 100 + (i * 37) % 400
            pen.moveTo((50, 0))
            pen.lineTo((50, 700))
            pen.lineTo((50 + width, 700))
            pen.lineTo((50 + width, 0))
            pen.closePath()
        glyphs[name] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (600, 50) for name in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    return fb


def family(i):
    return "Quill Bench %05d" % i


def write_folder(out, folder):
    path = os.path.join(out, "fonts", "b%02d" % folder)
    done = os.path.join(path, ".complete")
    if os.path.exists(done):
        return path
    os.makedirs(path, exist_ok=True)
    fb = builder()
    for i in range(folder * PER_FOLDER, (folder + 1) * PER_FOLDER):
        name = family(i)
        fb.setupNameTable({"familyName": name, "styleName": "Regular",
                           "uniqueFontIdentifier": name, "fullName": name + " Regular",
                           "psName": name.replace(" ", "") + "-Regular"})
        fb.save(os.path.join(path, "qb%05d.ttf" % i))
    open(done, "w").close()
    return path


def write_config(out, n, folders):
    cache = os.path.join(out, "fc-cache")
    os.makedirs(cache, exist_ok=True)
    conf = os.path.join(out, "fonts-%d.conf" % n)
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n<fontconfig>\n')
        # First, so that the fixtures' caches are written here and not to the system's.
        f.write("  <cachedir>%s</cachedir>\n" % cache)
        f.write('  <include ignore_missing="no">/etc/fonts/fonts.conf</include>\n')
        for folder in folders:
            f.write("  <dir>%s</dir>\n" % folder)
        f.write("</fontconfig>\n")
    return conf


def main():
    out = os.path.abspath(sys.argv[1])
    counts = sorted(int(n) for n in sys.argv[2:])
    folders = [write_folder(out, k) for k in range(max(counts) // PER_FOLDER)]
    for n in counts:
        print(write_config(out, n, folders[: n // PER_FOLDER]))


if __name__ == "__main__":
    main()
