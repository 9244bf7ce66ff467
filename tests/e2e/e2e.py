"""Quillory as a user meets it: the built binary in a private Xvfb, looked at from outside
through X tools only (xdotool, xprop, xwininfo, ImageMagick's import, fc-list).

Usage: e2e.py <path to the built quillory> <major.minor version>. Exits non-zero when any
named check fails.
"""

import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time
from xml.sax.saxutils import escape as xml_escape

SCREEN_W, SCREEN_H = 1280, 1024
OUTER_W, OUTER_H = 519, 359


def title_prefix(version):
    """What the caption says before the picked family's name; `version` ("1.1") comes
    from the build."""
    return f"Quillory V{version}----->"


def design_title(version):
    """The caption after loading: the prefix with the build's version, then the design font."""
    return title_prefix(version) + "宋体"


RING_COLOURS = (0x6C6C6C, 0xFFFFFF, 0xD0D0D0, 0x606060)  # outermost first

# Window-relative rectangles (x, y, w, h) of the controls at the window's design size,
# shrunk by a few pixels so that a control's own border, a scroll bar or a one-pixel
# difference in rounding never lands inside them.
ENTRY_AREA = (84, 27, 240, 14)
PREVIEW_AREA = (15, 50, 296, 296)  # left of the preview's scroll bar
PREVIEW_FIRST_LINE_BOTTOM = 50 + 55  # one line of text at the design font's size
LIST_FIRST_ROW = (337 + 40, 47 + 8)

# Generous waits, each ended early by the state it waits for: a loaded machine may be slow.
WAIT = 10.0
SHOWN_WAIT = 5.0  # for what must already be there once the window is mapped and painted


class Failure(Exception):
    pass


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0
        self.explain = lambda: ""  # why every later check fails, once the app is gone

    def run(self, name, body):
        try:
            body()
        except Failure as failure:
            self.failed += 1
            print(f"FAIL {name}: {failure}{self.explain()}", flush=True)
        except Exception as error:  # a broken tool must show up as a failed check, not end the run
            self.failed += 1
            print(f"FAIL {name}: {type(error).__name__}: {error}{self.explain()}", flush=True)
        else:
            self.passed += 1
            print(f"ok   {name}", flush=True)


def die_with_parent():
    # Xvfb and the app must not outlive this script, even when ctest kills it outright.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def stop_process(process):
    """Ends a child started here: politely first, then for good."""
    if process and process.poll() is None:
        process.terminate()
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def wait_for(probe, accept, timeout=WAIT, interval=0.1):
    """Polls probe() until accept(value); returns (accepted, last value)."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if accept(value):
            return True, value
        if time.monotonic() >= deadline:
            return False, value
        time.sleep(interval)


def write_fonts_conf(path, dirs, cachedir=None, rules=""):
    """Writes a fontconfig configuration of a test's own at `path` and returns `path`:
    `rules` verbatim (includes, aliases), then the font folders and the cache folder. The
    rules come first, as in a user's file that includes the system's: an included
    configuration's cache folders then come first too."""
    text = "<?xml version='1.0'?>\n<fontconfig>\n" + rules
    text += "".join(f"<dir>{xml_escape(folder)}</dir>\n" for folder in dirs)
    if cachedir:
        text += f"<cachedir>{xml_escape(cachedir)}</cachedir>\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(text + "</fontconfig>\n")
    return path


class Image:
    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return (self.data[i] << 16) | (self.data[i + 1] << 8) | self.data[i + 2]

    def area(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            i = (y * self.width + left) * 3
            rows.append(self.data[i:i + width * 3])
        return rows


def ink(rows, left, top):
    """Dark pixels of an area as (x, y) in the coordinates the area was cut at."""
    points = []
    for dy, row in enumerate(rows):
        for dx in range(len(row) // 3):
            r, g, b = row[dx * 3], row[dx * 3 + 1], row[dx * 3 + 2]
            if r * 299 + g * 587 + b * 114 < 128 * 1000:
                points.append((left + dx, top + dy))
    return points


class Session:
    def __init__(self, binary, workdir):
        self.binary = binary
        self.workdir = workdir
        self.xvfb = None
        self.app = None
        self.display = None
        self.window = None
        self.app_log = os.path.join(workdir, "quillory.log")
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                     "QT_SCREEN_SCALE_FACTORS", "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI"):
            self.env.pop(name, None)
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        self.env["XDG_CACHE_HOME"] = os.path.join(workdir, "cache")  # what a start keeps for the next
        self.env["QUILLORY_PAINT_PROBE"] = "1"  # where input went, should a check fail
        self.env["LC_ALL"] = "C.UTF-8"  # xprop prints the Chinese caption as UTF-8 only in such a locale

    # --- processes -------------------------------------------------------------------

    def start_xvfb(self):
        # -displayfd lets the server pick a display number that no one else holds.
        read_end, write_end = os.pipe()
        with open(os.path.join(self.workdir, "xvfb.log"), "wb") as log:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                 "-nolisten", "tcp", "-noreset", "-dpi", "96"],
                pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                preexec_fn=die_with_parent, env=self.env)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WAIT
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            ready, _, _ = select.select([read_end], [], [], 0.5)
            if ready:
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        os.close(read_end)
        if not number.strip().isdigit():
            raise Failure("Xvfb did not start: " + self.read(os.path.join(self.workdir, "xvfb.log")))
        self.display = ":" + number.strip().decode()
        self.env["DISPLAY"] = self.display

    def start_app(self, *arguments):
        env = dict(self.env)
        env["QT_QPA_PLATFORM"] = "xcb"
        with open(self.app_log, "wb") as log:
            self.app = subprocess.Popen([self.binary, *arguments], cwd=self.workdir, env=env, stdin=subprocess.DEVNULL,
                                        stdout=log, stderr=log, preexec_fn=die_with_parent)

    def stop(self):
        for process in (self.app, self.xvfb):
            stop_process(process)

    @staticmethod
    def read(path):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                return f.read().strip() or "(no output)"
        except OSError:
            return "(no log)"

    def x(self, *command, check=True):
        result = subprocess.run(list(command), env=self.env, capture_output=True, timeout=WAIT)
        if check and result.returncode != 0:
            raise Failure(f"{' '.join(command)} failed ({result.returncode}): "
                          + result.stderr.decode(errors="replace").strip())
        return result.stdout.decode("utf-8", errors="replace")

    # --- looking from outside --------------------------------------------------------

    def find_window(self):
        def probe():
            if self.app.poll() is not None:
                return "exited"
            return self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid), check=False).split()

        found, windows = wait_for(probe, lambda w: w == "exited" or len(w) == 1)
        if windows == "exited":
            raise Failure(f"quillory exited with status {self.app.returncode}: {self.read(self.app_log)}")
        if not found:
            raise Failure(f"expected one visible window of the app, found {windows or 'none'}")
        self.window = windows[0]

    def geometry(self):
        info = {}
        for line in self.x("xwininfo", "-id", self.window).splitlines():
            key, _, value = line.strip().partition(":")
            info[key] = value.strip()
        return (int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"]),
                int(info["Width"]), int(info["Height"]))

    def text_property(self, name):
        out = self.x("xprop", "-notype", "-id", self.window, name).strip()
        prefix = name + " = "
        if not out.startswith(prefix):
            return None
        value = out[len(prefix):]
        if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
            value = value[1:-1].replace('\\"', '"').replace("\\\\", "\\")
        return value

    def atom_list(self, name):
        out = self.x("xprop", "-notype", "-id", self.window, name).strip()
        prefix = name + " = "
        if not out.startswith(prefix):
            return []
        return [atom.strip() for atom in out[len(prefix):].split(",")]

    def screenshot(self):
        data = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True, timeout=WAIT)
        if data.returncode != 0:
            raise Failure("screenshot failed: " + data.stderr.decode(errors="replace").strip())
        raw = data.stdout
        fields, offset = [], 0
        while len(fields) < 4:  # magic, width, height, maxval; '#' comments are not written by import
            while raw[offset:offset + 1].isspace():
                offset += 1
            end = offset
            while not raw[end:end + 1].isspace():
                end += 1
            fields.append(raw[offset:end])
            offset = end
        offset += 1
        if fields[0] != b"P6" or fields[3] != b"255":
            raise Failure(f"unexpected screenshot format {fields}")
        width, height = int(fields[1]), int(fields[2])
        return Image(width, height, raw[offset:offset + width * height * 3])

    def window_area(self, image, area):
        left, top, _, _ = self.geometry()
        x, y, w, h = area
        return image.area(left + x, top + y, w, h)

    def settled_area(self, area, differs_from=None, caret=False):
        """The area's pixels once they differ from `differs_from` (when given) and have
        stopped changing between two looks; None if that never happens. With `caret`, the
        area holds a blinking caret: pixels seen again within the last three looks count
        as settled. A look takes longer under load, and at about half a second apart every
        two looks fell on either side of a blink, so the entry never looked settled."""
        recent = []
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            current = self.window_area(self.screenshot(), area)
            if current in recent[-(2 if caret else 1):] and (differs_from is None or current != differs_from):
                return current
            recent.append(current)
            time.sleep(0.3)
        return None

    def ring_mismatches(self):
        """Per side, the colours found on the outermost four pixels at its middle where
        they are not the frame's rings, outermost first."""
        image = self.screenshot()
        left, top, width, height = self.geometry()
        mid_x, mid_y = left + width // 2, top + height // 2
        sides = {
            "top": lambda i: (mid_x, top + i),
            "bottom": lambda i: (mid_x, top + height - 1 - i),
            "left": lambda i: (left + i, mid_y),
            "right": lambda i: (left + width - 1 - i, mid_y),
        }
        wrong = []
        for side, at in sides.items():
            found = []
            for ring in range(len(RING_COLOURS)):
                x, y = at(ring)
                inside = 0 <= x < image.width and 0 <= y < image.height
                found.append(image.pixel(x, y) if inside else None)
            if found != list(RING_COLOURS):
                start = at(0)
                wrong.append(f"{side} side from ({start[0]},{start[1]}) inward is "
                             + " ".join("off-screen" if c is None else f"#{c:06X}" for c in found))
        return wrong


def first_font_family(env):
    """The name the list shows first: fontconfig's own name of each family (its first
    family value), each once, in case-insensitive order. Names equal but for case tie."""
    out = subprocess.run(["fc-list", "--format", "%{family[0]}\n"], env=env, capture_output=True,
                         timeout=WAIT).stdout.decode("utf-8", errors="replace")
    names = {line for line in out.splitlines() if line}
    if not names:
        return set()
    first = min(name.casefold() for name in names)
    return {name for name in names if name.casefold() == first}


def main():
    if len(sys.argv) != 3 or not os.access(sys.argv[1], os.X_OK):
        print("usage: e2e.py <path to the built quillory> <major.minor version>", file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    version = sys.argv[2]
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    checks = Checks()

    with tempfile.TemporaryDirectory(prefix="quillory-e2e-") as workdir:
        session = Session(binary, workdir)
        try:
            session.start_xvfb()
            session.start_app()
            session.find_window()
        except Failure as failure:
            session.stop()
            print(f"FAIL start: {failure}")
            print("e2e: 0 passed, 1 failed")
            return 1

        def app_gone():
            if session.app.poll() is None:
                return ""
            return f" (quillory has exited with status {session.app.returncode}: {session.read(session.app_log)})"

        checks.explain = app_gone
        try:
            run_window_checks(session, checks, version)
        finally:
            checks.explain = lambda: ""
            session.stop()

        checks.run("without a display: one line about it, a plain non-zero exit",
                   lambda: check_no_display(session, workdir))

    print(f"e2e: {checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


def run_window_checks(s, checks, version):
    def title():
        expected = design_title(version)
        for name in ("_NET_WM_NAME", "WM_NAME"):
            ok, value = wait_for(lambda: s.text_property(name), lambda v: v == expected, timeout=SHOWN_WAIT)
            if not ok:
                raise Failure(f"{name} is {value!r}, expected {expected!r}")

    def size_and_centre():
        left, top, width, height = s.geometry()
        if (width, height) != (OUTER_W, OUTER_H):
            raise Failure(f"mapped at {width}x{height}, expected {OUTER_W}x{OUTER_H}")
        want_left, want_top = (SCREEN_W - width) / 2, (SCREEN_H - height) / 2
        if abs(left - want_left) > 1 or abs(top - want_top) > 1:
            raise Failure(f"top-left at ({left},{top}) on a {SCREEN_W}x{SCREEN_H} screen, "
                          f"expected about ({want_left},{want_top})")

    def always_on_top():
        ok, atoms = wait_for(lambda: s.atom_list("_NET_WM_STATE"), lambda a: "_NET_WM_STATE_ABOVE" in a,
                             timeout=SHOWN_WAIT)
        if not ok:
            raise Failure(f"_NET_WM_STATE is {atoms or 'not set'}, expected it to hold _NET_WM_STATE_ABOVE")

    def rings(when):
        def body():
            ok, wrong = wait_for(s.ring_mismatches, lambda w: not w, timeout=SHOWN_WAIT, interval=0.3)
            if not ok:
                expected = " ".join(f"#{c:06X}" for c in RING_COLOURS)
                raise Failure(f"{when}, expected {expected}: " + "; ".join(wrong))
        return body

    checks.run("caption is the window title", title)
    checks.run("mapped at 519x359, centred on the screen", size_and_centre)
    checks.run("always on top (_NET_WM_STATE_ABOVE)", always_on_top)
    checks.run("four frame rings on the outermost pixels", rings("after start"))

    # Keys go where the X input focus is; the app has to route them to its entry box itself.
    typed = {}  # the preview before typing, once the typed text has reached the entry box

    def typing_leaves_preview():
        sample = s.settled_area(PREVIEW_AREA)
        entry_empty = s.settled_area(ENTRY_AREA, caret=True)
        if sample is None or entry_empty is None:
            raise Failure("the window never stopped repainting")
        s.x("xdotool", "windowfocus", "--sync", s.window)
        s.x("xdotool", "key", "Return")  # on the empty entry: must change nothing
        s.x("xdotool", "type", "--delay", "40", "Hello")
        # The entry shows the text only after the earlier Return was handled.
        if s.settled_area(ENTRY_AREA, differs_from=entry_empty, caret=True) is None:
            focus = s.x("xdotool", "getwindowfocus", check=False).strip()
            raise Failure(f"the entry box never showed the typed text "
                          f"(X input focus on window {focus or 'none'}, the app's is {s.window}); "
                          f"the app's paint probe: {s.read(s.app_log)[-800:]}")
        typed["preview"] = sample
        after = s.window_area(s.screenshot(), PREVIEW_AREA)
        if after != sample:
            raise Failure("the preview changed on Return in the empty entry or on typing without Return")
        if not any(y >= PREVIEW_FIRST_LINE_BOTTOM for _, y in ink(after, PREVIEW_AREA[0], PREVIEW_AREA[1])):
            raise Failure("the preview does not show the multi-line sample text after start")

    def return_shows_text():
        if "preview" not in typed:
            raise Failure("cannot be checked: the typed text never reached the entry box")
        s.x("xdotool", "key", "Return")
        shown = s.settled_area(PREVIEW_AREA, differs_from=typed["preview"])
        if shown is None:
            raise Failure("the preview did not change after Return")
        require_short_line(shown, "after Return")

    def require_short_line(area, when):
        x0, y0, w, _ = PREVIEW_AREA
        points = ink(area, x0, y0)
        if not points:
            raise Failure(f"the preview is blank {when}")
        lowest = max(y for _, y in points)
        rightmost = max(x for x, _ in points)
        # "Hello" is one short line; the sample text fills the width and seven lines.
        if lowest >= PREVIEW_FIRST_LINE_BOTTOM or rightmost >= x0 + w // 2:
            raise Failure(f"{when} the preview shows more than one short line "
                          f"(ink down to y={lowest}, right to x={rightmost})")

    def click_first_font():
        expected = first_font_family(s.env)
        if not expected:
            raise Failure("fc-list lists no font family")
        left, top, _, _ = s.geometry()
        s.x("xdotool", "mousemove", "--sync", str(left + LIST_FIRST_ROW[0]), str(top + LIST_FIRST_ROW[1]),
            "click", "1")
        wanted = {title_prefix(version) + name for name in expected}
        ok, value = wait_for(lambda: s.text_property("_NET_WM_NAME"), lambda v: v in wanted)
        if not ok:
            raise Failure(f"title is {value!r} after a click on the first font, expected "
                          + " or ".join(repr(w) for w in sorted(wanted)))
        if "preview" in typed:
            # The entry still holds "Hello": a pick shows it, not the sample text.
            shown = s.settled_area(PREVIEW_AREA)
            if shown is None:
                raise Failure("the preview never stopped repainting after the click")
            require_short_line(shown, "after a click in the list")

    def springs_back():
        s.x("xdotool", "windowsize", s.window, "300", "200")
        ok, geometry = wait_for(s.geometry, lambda g: g[2:] == (OUTER_W, OUTER_H))
        if not ok:
            raise Failure(f"the window stayed at {geometry[2]}x{geometry[3]} after a resize to 300x200, "
                          f"expected it back at {OUTER_W}x{OUTER_H}")

    checks.run("Return on the empty entry and typing leave the preview as it was", typing_leaves_preview)
    checks.run("Return shows the typed text in the preview", return_shows_text)
    checks.run("a click on the first font names it in the title and previews the entry's text",
               click_first_font)
    checks.run("resized to 300x200 from outside, comes back to 519x359", springs_back)
    checks.run("four frame rings on the outermost pixels after the spring-back", rings("after the spring-back"))



def check_no_display(session, workdir):
    env = {k: v for k, v in session.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    try:
        result = subprocess.run([session.binary], cwd=workdir, env=env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure("still running without a display")
    output = (result.stdout + result.stderr).decode("utf-8", errors="replace")
    lines = [line for line in output.splitlines() if line.strip()]
    problems = []
    if result.returncode < 0:
        problems.append(f"killed by signal {-result.returncode}")
    elif result.returncode == 0:
        problems.append("exit status 0")
    if len(lines) != 1:
        problems.append(f"printed {len(lines)} lines, expected one")
    elif "display" not in lines[0].lower():
        problems.append("its line does not mention the display")
    if problems:
        raise Failure("; ".join(problems) + ". Output: " + (" | ".join(lines) or "(none)"))


if __name__ == "__main__":
    sys.exit(main())
