#!/usr/bin/python3
"""Writes the benchmark's fixtures: tiny TrueType fonts with distinct family names, in
folders of 1 000, and one private fontconfig configuration per shape that adds the first N
of them to the system's own fonts (so the interface and CJK fonts stay). A shape is "N",
the fonts in folders of 1 000, or "one-N", the same N fonts in one single folder (hard
links to the same files), as when a downloaded collection is unpacked into ~/.fonts.

Every configuration also lists a folder of its own, `changes`, empty here: the benchmark
puts a spare font (`spare/`, not listed) in it and takes it out again, so that a start
finds the fonts changed while the shared fixtures stay as they are.

usage: make_fonts.py OUT_DIR SHAPE [SHAPE ...]     (N a multiple of 1 000)
Prints the configurations' paths. Existing folders are kept, so a second run only writes
the configurations.
"""
import errno
import os
import shutil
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


def write_family(folder, family):
    """One regular face of `family` in `folder` (for tests that add a named font); its path."""
    fb = builder()
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "uniqueFontIdentifier": family,
                       "fullName": family + " Regular", "psName": family.replace(" ", "") + "-Regular"})
    path = os.path.join(folder, family.replace(" ", "") + ".ttf")
    fb.save(path)
    return path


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


def font_file(out, i):
    return os.path.join(out, "fonts", "b%02d" % (i // PER_FOLDER), "qb%05d.ttf" % i)


def write_one_folder(out, n):
    """The first n fixture fonts in one folder, linked rather than copied where it can."""
    path = os.path.join(out, "fonts", "one-%d" % n)
    done = os.path.join(path, ".complete")
    if os.path.exists(done):
        return path
    os.makedirs(path, exist_ok=True)
    for i in range(n):
        source, target = font_file(out, i), os.path.join(path, "qb%05d.ttf" % i)
        if os.path.exists(target):
            continue
        try:
            os.link(source, target)
        except OSError as error:
            if error.errno not in (errno.EXDEV, errno.EPERM, errno.EMLINK):
                raise
            shutil.copyfile(source, target)
    open(done, "w").close()
    return path


def changes_folder(out):
    return os.path.join(out, "fonts", "changes")


def spare_font(out):
    """A font of a family of its own, for the benchmark to add to `changes` and remove."""
    return os.path.join(out, "fonts", "spare", "quill-bench-spare.ttf")


def write_changes(out):
    """The changes folder, empty (an earlier run cut short may have left the spare font in
    it), and the spare font beside it."""
    folder = changes_folder(out)
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    spare = spare_font(out)
    if not os.path.exists(spare):
        os.makedirs(os.path.dirname(spare), exist_ok=True)
        fb = builder()
        name = "Quill Bench Spare"
        fb.setupNameTable({"familyName": name, "styleName": "Regular", "uniqueFontIdentifier": name,
                           "fullName": name + " Regular", "psName": "QuillBenchSpare-Regular"})
        fb.save(spare)
    return folder


def parse_shape(shape):
    """"N" -> (N, False); "one-N" -> (N, True)."""
    one = shape.startswith("one-")
    n = int(shape[4:] if one else shape)
    if n <= 0 or n % PER_FOLDER:
        raise SystemExit("make_fonts.py: %r is not a multiple of %d" % (shape, PER_FOLDER))
    return n, one


def write_config(out, shape, folders):
    cache = os.path.join(out, "fc-cache")
    os.makedirs(cache, exist_ok=True)
    conf = os.path.join(out, "fonts-%s.conf" % shape)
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
    shapes = {shape: parse_shape(shape) for shape in sys.argv[2:]}
    folders = [write_folder(out, k) for k in range(max(n for n, _ in shapes.values()) // PER_FOLDER)]
    changes = write_changes(out)
    for shape, (n, one) in shapes.items():
        listed = [write_one_folder(out, n)] if one else folders[: n // PER_FOLDER]
        print(write_config(out, shape, listed + [changes]))


if __name__ == "__main__":
    main()
