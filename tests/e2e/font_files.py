"""Fonts that change while the window is open: font files named on the command line (one
not installed, one broken, one missing, one a FIFO), a font copied into the user's font
folder while the tool runs, the list's filter by the entry's characters, and installing an
opened font where a FIFO holds its name in the user's font folder. The built binary in a
private Xvfb, looked at from outside: the caption, the files, and the paint probe's lines
(the count label as painted, a row's tooltip).

Usage: font_files.py <path to the built quillory> <major.minor version>
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
import e2e  # noqa: E402

from fontTools.fontBuilder import FontBuilder  # noqa: E402  (python3-fonttools)
from fontTools.pens.ttGlyphPen import TTGlyphPen  # noqa: E402

# Families with known coverage of the filter's text, "aq": both, one, the other. Plain
# ASCII: xdotool types it reliably on a loaded machine, where it may drop a character it
# has to map to a spare key first.
COVERAGE = {"Quill Cover Both": "aq", "Quill Cover Latin": "ab", "Quill Cover Han": "q白"}
FILTER_TEXT = "aq"
OPENED = "Aaa Quill Opened"  # never installed before the test installs it; first in the list
# The list's context menu items, by their accessible names in the window's language (the
# design's under the C locale).
ONLY_COVERING = "只显示能显示自定义字符的字体"
INSTALL = "安装"
REPORT_TITLE = "无法打开的字体文件"  # the window that lists the files that could not be opened


def isolated(value):
    """`value` as a tooltip shows a text from a font or a path: in a first-strong isolate."""
    return "\u2068" + value + "\u2069"


def write_font(path, family, characters):
    names = [".notdef", "space"] + ["u%04x" % ord(c) for c in characters]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({0x20: "space", **{ord(c): "u%04x" % ord(c) for c in characters}})
    glyphs = {}
    for name in names:
        pen = TTGlyphPen(None)
        if name != "space":
            pen.moveTo((50, 0))
            pen.lineTo((50, 700))
            pen.lineTo((450, 700))
            pen.lineTo((450, 0))
            pen.closePath()
        glyphs[name] = pen.glyph()
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({name: (500, 50) for name in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular", "uniqueFontIdentifier": family,
                       "fullName": family + " Regular", "psName": family.replace(" ", "") + "-Regular",
                       "version": "Version 2.5", "copyright": "Copyright Quill Tests",
                       "licenseDescription": "Free to test with"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(path)


class FontSession:
    def __init__(self, binary, workdir, version):
        self.version = version
        self.session = e2e.Session(binary, workdir)
        env = self.session.env
        # The user's font folder is the test's own, missing until a font goes there.
        env["XDG_DATA_HOME"] = os.path.join(workdir, "data")
        self.user_fonts = os.path.join(workdir, "data", "fonts")
        self.fixtures = os.path.join(workdir, "fixtures")
        os.mkdir(self.fixtures)
        self.outside = os.path.join(workdir, "outside")
        os.mkdir(self.outside)
        for family, characters in COVERAGE.items():
            write_font(os.path.join(self.fixtures, family.replace(" ", "") + ".ttf"), family, characters)
        self.opened = os.path.join(self.outside, "AaaQuillOpened.ttf")
        write_font(self.opened, OPENED, "abc")
        self.broken = os.path.join(self.outside, "broken.ttf")
        with open(self.broken, "wb") as f:
            f.write(b"\0\1\0\0 this is no font at all")
        self.missing = os.path.join(self.outside, "missing.otf")
        # Opening it to read would wait for a writer for good.
        self.fifo = os.path.join(self.outside, "fifo.ttf")
        os.mkfifo(self.fifo)
        env["FONTCONFIG_FILE"] = e2e.write_fonts_conf(os.path.join(workdir, "fonts.conf"), [self.fixtures],
                                                      os.path.join(workdir, "fc-cache"),
                                                      rules="<include>/etc/fonts/fonts.conf</include>")
        self.session.start_xvfb()

    def fc(self, *arguments):
        return subprocess.run(["fc-list", *arguments], env=self.session.env, capture_output=True,
                              text=True, check=True).stdout

    def families(self, pattern=":"):
        """fontconfig's own answer: each face's first family name, once."""
        return {line.split(",")[0].strip() for line in self.fc(pattern, "family").splitlines() if line.strip()}

    def log(self):
        return e2e.Session.read(self.session.app_log)

    def probe(self, what):
        """The last "probe <what> <text>" line's text, or None."""
        found = None
        for line in self.log().splitlines():
            if line.startswith("probe " + what + " "):
                found = line[len("probe " + what + " "):]
        return found

    def wait_count(self, accept, what):
        ok, count = e2e.wait_for(lambda: self.probe("count"), lambda c: c is not None and accept(c),
                                 timeout=e2e.WAIT)
        if not ok:
            raise e2e.Failure(f"{what}: the count label reads {count!r}")
        return count

    def find_main_window(self):
        """The main window among the tool's windows (messages may stand beside it)."""
        prefix = e2e.title_prefix(self.version)

        def probe():
            if self.session.app.poll() is not None:
                return "exited"
            for window in self.session.x("xdotool", "search", "--onlyvisible", "--pid", str(self.session.app.pid),
                                         check=False).split():
                self.session.window = window
                if (self.caption() or "").startswith(prefix):
                    return window
            return None

        ok, window = e2e.wait_for(probe, lambda w: w is not None)
        if window == "exited" or not ok:
            raise e2e.Failure(f"no main window: {self.log()}")
        self.session.window = window

    def first_row_tooltip(self, accept):
        """The tooltip of the list's first row once accept(it): the pointer rests there."""
        x, y = e2e.LIST_FIRST_ROW
        window = self.session.window

        def hover():
            self.session.x("xdotool", "mousemove", "--window", window, str(x - 200), str(y))
            self.session.x("xdotool", "mousemove", "--window", window, str(x), str(y))
            return None

        ok, tip = e2e.wait_for(lambda: hover() or self.probe("tooltip"), lambda t: t is not None and accept(t),
                               timeout=e2e.WAIT, interval=1.5)
        if not ok:
            raise e2e.Failure(f"the first row's tooltip reads {tip!r}")
        return tip

    def caption(self):
        return self.session.text_property("_NET_WM_NAME")

    def keys(self, *keys):
        self.session.x("xdotool", "key", "--window", self.session.window, *keys)

    def windows(self):
        return self.session.x("xdotool", "search", "--onlyvisible", "--pid", str(self.session.app.pid),
                              check=False).split()

    def probes(self, what):
        """How many "probe <what> ..." lines the tool has written."""
        return sum(1 for line in self.log().splitlines() if line.startswith("probe " + what + " "))

    def menu(self, key, item):
        """Opens the list's context menu with `key`, walks it down until the item named
        `item` is active (the paint probe says which is, by its accessible name), then
        picks it."""
        before = len(self.windows())
        self.keys(key)
        ok, _ = e2e.wait_for(lambda: len(self.windows()), lambda n: n > before)
        if not ok:
            raise e2e.Failure(f"{key} opened no menu")
        walked = []
        while True:
            reports = self.probes("menu")
            self.session.x("xdotool", "key", "Down")
            ok, _ = e2e.wait_for(lambda: self.probes("menu"), lambda n: n > reports)
            active = self.probe("menu")
            if not ok or active in walked:  # nothing moved, or the walk came round again
                self.session.x("xdotool", "key", "Escape")
                raise e2e.Failure(f"no item {item!r} in the menu {key} opened; its items: {walked}")
            if active == item:
                self.session.x("xdotool", "key", "Return")
                return
            walked.append(active)

    def click(self, x, y):
        self.session.x("xdotool", "mousemove", "--window", self.session.window, str(x), str(y), "click", "1")


def total_label(count):
    return f"字体列表（共有{count}种字体）"


def main():
    if len(sys.argv) != 3:
        print("usage: font_files.py <path to the built quillory> <major.minor version>", file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    version = sys.argv[2]
    checks = e2e.Checks()
    with tempfile.TemporaryDirectory(prefix="quillory-fontfiles-") as workdir:
        s = FontSession(binary, workdir, version)
        state = {}
        try:
            installed = s.families()

            def opened_file_is_picked():
                s.session.start_app(s.opened, s.broken, s.missing, s.fifo)
                s.find_main_window()
                expected = e2e.title_prefix(version) + OPENED
                ok, title = e2e.wait_for(s.caption, lambda t: t == expected)
                if not ok:
                    raise e2e.Failure(f"caption {title!r}, expected {expected!r}")
                s.wait_count(lambda c: c == total_label(len(installed) + 1), "the opened family counted")
                state["up"] = True

            def broken_and_missing_reported():
                log = s.log()
                for path, words in ((s.broken, "not a font file"), (s.missing, "no such file"),
                                    (s.fifo, "not a regular file")):
                    line = f"quillory: {path}: {words}"
                    if line not in log.splitlines():
                        raise e2e.Failure(f"no line {line!r} in: {log}")
                if s.session.app.poll() is not None:
                    raise e2e.Failure("the tool ended")
                windows = s.session.x("xdotool", "search", "--onlyvisible", "--pid", str(s.session.app.pid)).split()
                if len(windows) != 2:  # the main window and one report of all three files
                    raise e2e.Failure(f"{len(windows)} windows shown, expected the window and one report")
                # The report has the keys: Escape, typed wherever the focus is, closes it.
                report = next(w for w in windows if w != s.session.window)
                name = s.session.x("xdotool", "getwindowname", report).strip()
                if name != REPORT_TITLE:
                    raise e2e.Failure(f"the report is titled {name!r}, expected {REPORT_TITLE!r}")
                # Not "key --window": xdotool would fail to send the release to the closed
                # report, and the key left down would repeat.
                s.session.x("xdotool", "key", "Escape")
                ok, shown = e2e.wait_for(s.windows, lambda w: w == [s.session.window])
                if not ok:
                    raise e2e.Failure(f"Escape left the windows {shown} shown, expected the window alone")

            def opened_row_says_not_installed():
                tip = s.first_row_tooltip(lambda t: "未安装" in t)
                # Each value from the font or its path stands in a bidi isolate.
                for part in ("单击字体查看", "文件：" + isolated(s.opened), "样式：" + isolated("Regular"),
                             "版本：" + isolated("Version 2.5"), "版权：" + isolated("Copyright Quill Tests"),
                             "许可：" + isolated("Free to test with")):
                    if part not in tip:
                        raise e2e.Failure(f"no {part!r} in the opened row's tooltip {tip!r}")

            def copied_font_is_counted():
                before = s.probe("count")
                title = s.caption()
                os.makedirs(s.user_fonts, exist_ok=True)
                write_font(os.path.join(s.user_fonts, "QuillCopiedIn.ttf"), "Quill Copied In", "abc")
                s.wait_count(lambda c: c != before, "a font copied into the user's folder")
                expected = total_label(len(installed) + 2)
                if s.probe("count") != expected:
                    raise e2e.Failure(f"count {s.probe('count')!r}, expected {expected!r}")
                if s.caption() != title:
                    raise e2e.Failure(f"the caption changed from {title!r} to {s.caption()!r}")

            def filter_keeps_covering_families():
                # The entry, then the list's context menu from the keyboard.
                s.click(*e2e.ENTRY_AREA[:2])
                s.session.x("xdotool", "type", "--window", s.session.window, FILTER_TEXT)
                s.keys("Tab")
                s.menu("Menu", ONLY_COVERING)
                covering = s.families(":charset=" + " ".join("%x" % ord(c) for c in FILTER_TEXT))
                total = len(s.families()) + 1
                expected = f"显示{len(covering)}种，共{total}种"
                s.wait_count(lambda c: c == expected, f"the filter by {FILTER_TEXT!r} ({sorted(covering)})")
                if "Quill Cover Both" not in covering or covering & {"Quill Cover Latin", "Quill Cover Han"}:
                    raise e2e.Failure(f"fontconfig's own answer is off: {sorted(covering)}")
                s.menu("shift+F10", ONLY_COVERING)  # the other way to the same menu
                s.wait_count(lambda c: c == total_label(total), "the filter turned off")

            def install_beside_a_fifo_turns_row_installed():
                # A FIFO holds the opened file's name in the user's font folder: 安装 must
                # neither wait on it nor write to it, and copies under a free name.
                fifo = os.path.join(s.user_fonts, os.path.basename(s.opened))
                os.mkfifo(fifo)
                try:
                    s.keys("Home")  # the opened family's row
                    s.menu("Menu", INSTALL)
                    stem, extension = os.path.splitext(os.path.basename(s.opened))
                    copy = os.path.join(s.user_fonts, stem + "-2" + extension)
                    ok, _ = e2e.wait_for(lambda: os.path.exists(copy), bool)
                    if not ok:
                        raise e2e.Failure(f"nothing copied to {copy}: {os.listdir(s.user_fonts)}")
                    with open(copy, "rb") as a, open(s.opened, "rb") as b:
                        if a.read() != b.read():
                            raise e2e.Failure("the copy differs from the file")
                    # The window answers: a key moves the pick, and the caption follows.
                    caption = s.caption()
                    s.keys("Down")
                    ok, now = e2e.wait_for(s.caption, lambda t: t != caption)
                    if not ok:
                        raise e2e.Failure(f"the window stopped answering beside the FIFO: caption {now!r}")
                    s.keys("Home")
                finally:
                    # fontconfig itself waits on a FIFO in a font folder (fc-list too): opened
                    # here for reading and writing, which never waits, it lets any reader
                    # that waits go with nothing read once it is gone.
                    held = os.open(fifo, os.O_RDWR | os.O_NONBLOCK)
                    os.unlink(fifo)
                    os.close(held)
                tip = s.first_row_tooltip(lambda t: "未安装" not in t)
                if "文件：" + isolated(copy) not in tip:
                    raise e2e.Failure(f"the installed row names no installed file: {tip!r}")

            checks.run("a font file on the command line is listed and picked", opened_file_is_picked)
            if state.get("up"):
                checks.run("a broken and a missing file are each reported, the tool goes on", broken_and_missing_reported)
                checks.run("a row's tooltip keeps the list's text", opened_row_says_not_installed)
                checks.run("a font copied into the user's font folder is counted within seconds", copied_font_is_counted)
                checks.run("the filter keeps exactly the families that cover the entry's text",
                           filter_keeps_covering_families)
                checks.run("installing an opened family beside a FIFO of its name copies it under a free name, "
                           "and the row turns installed", install_beside_a_fifo_turns_row_installed)
        finally:
            if checks.failed:
                print("quillory's output:\n" + s.log())
            e2e.stop_process(s.session.app)
            s.session.stop()
    print(f"font_files: {checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
