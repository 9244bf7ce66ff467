"""Font readings that could hang: a FIFO in a font folder (at start, and made while the
tool runs), a font folder reached through a symbolic link, and a reading that blocks
inside fontconfig (another process holds the lock on the folder's cache file, as fc-cache
does while it writes it). The built binary in a private Xvfb under a fontconfig
configuration of the test's own, looked at from outside: its window, the paint probe's
lines (the count label, the note over a list still being read) and whether it ends.

Usage: slow_fonts.py <path to the built quillory> <major.minor version>
"""

import fcntl
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
import e2e  # noqa: E402
import make_fonts  # noqa: E402  (python3-fonttools)

# The caption's close button, window-relative: the rightmost of the caption bar's buttons.
CLOSE_BUTTON = (503, 13)


class Starts:
    def __init__(self, binary, workdir):
        self.workdir = workdir
        self.session = e2e.Session(binary, workdir)
        self.fonts = self.folder("fonts")
        self.cache = self.folder("fc-cache")
        self.plain_conf = self.conf("plain.conf", self.fonts, self.cache)
        self.session.start_xvfb()

    def folder(self, name):
        path = os.path.join(self.workdir, name)
        os.mkdir(path)
        return path

    def conf(self, name, folder, cache):
        # The test's cache folder first, so that fontconfig writes the caches there.
        return e2e.write_fonts_conf(os.path.join(self.workdir, name), [folder],
                                    rules=f"<cachedir>{cache}</cachedir><include>/etc/fonts/fonts.conf</include>")

    def start(self, conf):
        """A first start: nothing kept from an earlier one."""
        shutil.rmtree(os.path.join(self.session.env["XDG_CACHE_HOME"], "quillory"), ignore_errors=True)
        self.session.env["FONTCONFIG_FILE"] = conf
        self.session.start_app()

    def log(self):
        return e2e.Session.read(self.session.app_log)

    def last(self, what):
        found = None
        for line in self.log().splitlines():
            if line.startswith("probe " + what + " "):
                found = line[len("probe " + what + " "):]
        return found

    def count(self):
        label = self.last("count")
        match = re.search(r"\d+", label or "")
        return int(match.group()) if match else None

    def wait_count(self, accept, what):
        ok, count = e2e.wait_for(self.count, lambda c: c is not None and accept(c))
        if not ok:
            raise e2e.Failure(f"{what}: the count label reads {self.last('count')!r}; {self.log()}")
        return count

    def wait_note(self):
        """The note over the list while its fonts are read; raises when none is painted."""
        ok, note = e2e.wait_for(lambda: self.last("reading"), bool)
        if not ok:
            raise e2e.Failure("no note over the list while the fonts could not be read: " + self.log())
        return note

    def stale_cache(self):
        """Makes the fonts folder's cache stale (a font added), and returns its cache file."""
        make_fonts.write_family(self.fonts, f"Quill Slow {len(os.listdir(self.fonts))}")
        files = glob.glob(os.path.join(self.cache, "*cache-*"))
        if len(files) != 1:
            raise e2e.Failure(f"expected one cache file of the fonts folder, found {files}")
        return files[0]

    def ends(self, how):
        try:
            self.session.app.wait(e2e.WAIT)
        except subprocess.TimeoutExpired:
            raise e2e.Failure(f"still running {e2e.WAIT:.0f} s after {how}") from None

    def close_window(self):
        self.session.find_window()
        x, y = CLOSE_BUTTON
        self.session.x("xdotool", "mousemove", "--window", self.session.window, str(x), str(y), "click", "1")
        self.ends("a click on the close button")

    def stop(self):
        e2e.stop_process(self.session.app)


class CacheLock:
    """Holds the lock fontconfig takes on a cache file before it writes it, as another
    process writing that cache would."""

    def __init__(self, path):
        self.file = open(path, "r+b")
        fcntl.lockf(self.file, fcntl.LOCK_EX)

    def release(self):
        if self.file:
            fcntl.lockf(self.file, fcntl.LOCK_UN)
            self.file.close()
            self.file = None


def main():
    if len(sys.argv) != 3:
        print("usage: slow_fonts.py <path to the built quillory> <major.minor version>", file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    checks = e2e.Checks()
    with tempfile.TemporaryDirectory(prefix="quillory-slow-") as workdir:
        s = Starts(binary, workdir)
        make_fonts.write_family(s.fonts, "Quill Slow First")
        base = {}
        try:
            def fifo_made_while_running():
                s.start(s.plain_conf)
                base["count"] = s.wait_count(lambda c: c > 0, "a plain start")
                os.mkfifo(os.path.join(s.fonts, "later.ttf"))
                make_fonts.write_family(s.fonts, "Quill Slow After Fifo")
                s.wait_count(lambda c: c == base["count"] + 1, "a font added after a FIFO was made")
                s.close_window()

            def fifo_at_start():
                # The FIFO made above is still there; a new font makes fontconfig scan the folder.
                make_fonts.write_family(s.fonts, "Quill Slow Beside Fifo")
                s.start(s.plain_conf)
                s.wait_count(lambda c: c == base["count"] + 2, "a start with a FIFO in a font folder")
                if s.last("reading"):
                    raise e2e.Failure(f"the FIFO held the reading up: {s.last('reading')!r}")
                s.stop()

            def linked_folder_followed():
                target, other = s.folder("linked-target"), s.folder("linked-other")
                make_fonts.write_family(other, "Quill Slow Other One")
                make_fonts.write_family(other, "Quill Slow Other Two")
                link = os.path.join(workdir, "linked")
                os.symlink(target, link)
                s.start(s.conf("linked.conf", link, s.folder("fc-cache-linked")))
                before = s.wait_count(lambda c: c > 0, "a start over a linked font folder")
                make_fonts.write_family(target, "Quill Slow Linked")
                s.wait_count(lambda c: c == before + 1, "a font added to a linked folder")
                # Pointed elsewhere, as a user's dotfiles tool does: a new link renamed over the old.
                os.symlink(other, link + ".new")
                os.rename(link + ".new", link)
                s.wait_count(lambda c: c == before + 2, "the link pointed at a folder of two fonts")
                s.stop()

            def blocked_reading_shows_window_then_list():
                lock = CacheLock(s.stale_cache())
                try:
                    s.start(s.plain_conf)
                    s.session.find_window()
                    note = s.wait_note()
                    if lock.file.name not in note:
                        raise e2e.Failure(f"the note does not name the locked cache {lock.file.name}: {note!r}")
                    if s.count() not in (None, 0):
                        raise e2e.Failure(f"a list before the fonts were read: {s.last('count')!r}")
                finally:
                    lock.release()
                s.wait_count(lambda c: c == base["count"] + 3, "the list once the reading ended")
                s.stop()

            def blocked_reading_ends_with_window():
                for how in ("close", "SIGTERM"):
                    lock = CacheLock(s.stale_cache())
                    try:
                        s.start(s.plain_conf)
                        s.wait_note()
                        if how == "close":
                            s.close_window()
                        else:
                            s.session.app.terminate()
                            s.ends("SIGTERM")
                    finally:
                        lock.release()
                        s.stop()

            checks.run("a FIFO made while running: a font added later is listed; closing ends it",
                       fifo_made_while_running)
            if base:
                checks.run("a FIFO in a font folder at start: the list as fontconfig lists it, at once", fifo_at_start)
                checks.run("a reading that blocks: the window with a note naming the file, then the list",
                           blocked_reading_shows_window_then_list)
            checks.run("a linked font folder: a font added there is listed, and the link followed when moved",
                       linked_folder_followed)
            checks.run("a reading that blocks: closing the window, or SIGTERM, ends the process",
                       blocked_reading_ends_with_window)
        finally:
            s.stop()
            s.session.stop()
    print(f"slow_fonts: {checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
