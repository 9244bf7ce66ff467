"""A start after the first: the built binary started again and again in a private Xvfb,
over the system's fonts plus a folder of the test's own, with a cache folder of its own.
The list each start shows (its count, from the paint probe) must be the fonts as they
are now, whatever an earlier start kept.

Usage: kept_start.py <path to the built quillory> <major.minor version>
"""

import glob
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import e2e  # noqa: E402
import make_fonts  # noqa: E402  (python3-fonttools)


class Starts:
    def __init__(self, binary, workdir):
        self.session = e2e.Session(binary, workdir)
        self.fonts = os.path.join(workdir, "fonts")
        os.mkdir(self.fonts)
        # In a folder of its own: a start is kept only while the configuration's folders
        # stay as they were, and the work folder changes with every start's log.
        os.mkdir(os.path.join(workdir, "conf"))
        conf = e2e.write_fonts_conf(os.path.join(workdir, "conf", "fonts.conf"), [self.fonts],
                                    os.path.join(workdir, "fc-cache"), rules="<include>/etc/fonts/fonts.conf</include>")
        env = self.session.env
        env["FONTCONFIG_FILE"] = conf
        env["QUILLORY_PAINT_PROBE"] = "1"
        self.kept_folder = os.path.join(env["XDG_CACHE_HOME"], "quillory")
        self.session.start_xvfb()

    def kept(self):
        files = glob.glob(os.path.join(self.kept_folder, "fonts-*"))
        return files[0] if len(files) == 1 else None

    def kept_time(self):
        file = self.kept()
        return os.stat(file).st_mtime_ns if file else None

    def start(self):
        """Starts the binary; returns the count of its list once it has painted it."""
        self.session.start_app()
        ok, count = e2e.wait_for(self.listed_count, lambda c: c is not None, timeout=e2e.WAIT)
        if not ok:
            raise e2e.Failure("no painted list: " + e2e.Session.read(self.session.app_log))
        return count

    def listed_count(self):
        for line in e2e.Session.read(self.session.app_log).splitlines():
            words = line.split()
            if words[:2] == ["probe", "list"]:
                return int(words[7])
        return None

    def stop(self):
        e2e.stop_process(self.session.app)

    def stop_once_rewritten(self, before):
        """Stops the binary once it has kept what it found (written after its first paint)."""
        ok, _ = e2e.wait_for(self.kept_time, lambda t: t is not None and t != before)
        self.stop()
        if not ok:
            raise e2e.Failure("a start over changed fonts kept nothing for the next")

    def close(self):
        self.session.stop()


def main():
    if len(sys.argv) != 3:
        print("usage: kept_start.py <path to the built quillory> <major.minor version>", file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    checks = e2e.Checks()
    with tempfile.TemporaryDirectory(prefix="quillory-kept-") as workdir:
        s = Starts(binary, workdir)
        first = {}
        try:
            def first_start():
                first["count"] = s.start()
                ok, first["file"] = e2e.wait_for(s.kept, bool)
                s.stop()
                if not ok:
                    raise e2e.Failure("nothing kept in " + s.kept_folder)
                with open(first["file"], "rb") as f:
                    first["header"] = f.readline()  # the format's name and version

            def second_start_same_and_picks():
                written = s.kept_time()
                count = s.start()
                if count != first["count"]:
                    raise e2e.Failure(f"{count} families listed, the first start listed {first['count']}")
                s.session.find_window()
                e2e.wait_for(s.session.screenshot, bool)  # painted
                x, y = e2e.LIST_FIRST_ROW
                s.session.x("xdotool", "mousemove", "--window", s.session.window, str(x), str(y), "click", "1")
                ok, title = e2e.wait_for(lambda: s.session.text_property("_NET_WM_NAME"),
                                         lambda t: t and t != e2e.design_title(sys.argv[2]))
                s.stop()
                if not ok:
                    raise e2e.Failure(f"a pick left the caption at {title!r}")
                if s.kept_time() != written:
                    raise e2e.Failure("the second start wrote its fonts again, as if it had not used the kept ones")

            def added_font_listed():
                font = make_fonts.write_family(s.fonts, "Quill Kept Added")
                try:
                    written = s.kept_time()
                    count = s.start()
                    s.stop_once_rewritten(written)
                finally:
                    os.remove(font)
                if count != first["count"] + 1:
                    raise e2e.Failure(f"{count} families after adding one to {first['count']}")

            def removed_font_gone():
                written = s.kept_time()
                count = s.start()
                s.stop_once_rewritten(written)
                if count != first["count"]:
                    raise e2e.Failure(f"{count} families after removing the added one, expected {first['count']}")

            def stale_list_dropped():
                # A list that the watched folders do not explain (a font changed while the
                # last start read them): shown once, then dropped for the next start.
                file = first["file"]
                with open(file, "rb") as f:
                    data = f.read()
                marker = b"\nfamilies "  # the names, each ended by a NUL
                at = data.rfind(marker)
                name_at = data.index(b"\n", at + len(marker)) + 1
                data = data[:name_at] + (b"Z" if data[name_at:name_at + 1] != b"Z" else b"Y") + data[name_at + 1:]
                with open(file, "wb") as f:
                    f.write(data)
                s.start()
                ok, _ = e2e.wait_for(lambda: os.path.exists(file), lambda there: not there)
                s.stop()
                if not ok:
                    raise e2e.Failure("the kept list differs from the fonts and was kept all the same")

            def garbage_ignored():
                file, header = first["file"], first["header"]
                with open(file, "wb") as f:
                    f.write(header + b"families 99999\nshort")
                count = s.start()
                ok, _ = e2e.wait_for(lambda: open(file, "rb").read(64) if os.path.exists(file) else b"",
                                     lambda head: head.startswith(header + b"key "))
                s.stop()
                if count != first["count"]:
                    raise e2e.Failure(f"{count} families over a broken kept file, expected {first['count']}")
                if not ok:
                    raise e2e.Failure("a broken kept file was not replaced")

            checks.run("a first start keeps what it found", first_start)
            if first.get("file"):
                checks.run("a second start lists the same from what was kept, and picks", second_start_same_and_picks)
                checks.run("a font added between starts is listed", added_font_listed)
                checks.run("a font removed between starts is gone", removed_font_gone)
                checks.run("a kept list that differs from the fonts is dropped", stale_list_dropped)
                checks.run("a broken kept file is ignored and replaced", garbage_ignored)
        finally:
            s.stop()
            s.close()
    print(f"kept_start: {checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
