#!/usr/bin/python3
"""Measures Quillory against the bare Qt baseline under a private X server, for each shape
of font collection (make_fonts.py's: "N" fonts in folders of 1 000, "one-N" in one folder):
exec to first painted window (list filled) for a start after an earlier one (what it kept
in place), a first start (nothing kept) and the first start after a font was added to or
removed from a listed folder; a click on a row the moment the window of a start after an
earlier one appears; pick latency by keyboard and by click (input received to preview
painted); a held Down key through 200 families; and the peak RSS 3 s after the window
appears and over all runs. Each figure stands beside its target. Writes two Markdown
tables to stdout and to OUT_DIR/results.md.

usage: measure.py APP BASELINE OUT_DIR SHAPE [SHAPE ...]
Both programs print "probe ..." lines on stderr (QUILLORY_PAINT_PROBE=1).
"""
import os
import queue
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_fonts  # noqa: E402

STARTS = int(os.environ.get("BENCH_STARTS", "9"))
PICKS = int(os.environ.get("BENCH_PICKS", "60"))
HELD = 200
TIMEOUT = 30.0
HOLD = 3.0  # seconds after the window appears at which a start's peak RSS is read
CLICK_TIMEOUT = 10.0

# Targets: starts as a multiple of the bare window's median in the same run, the click at
# once in ms (median, worst), the peak RSS 3 s after the window appears in MiB.
KEPT_RATIO = 1.5
FIRST_RATIO = 2.0
FIRST_RATIO_LARGE, LARGE = 2.5, 100000  # a first start at LARGE fonts and more
CLICK_MEDIAN, CLICK_WORST = 16.0, 50.0
RSS_AT_HOLD = 80.0


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise SystemExit("Xvfb did not start")
        number += chunk
    os.close(read)
    return xvfb, ":" + number.decode().strip()


class Run:
    """One process of a program, with its probe lines in a queue."""

    def __init__(self, program, env):
        self.lines = queue.Queue()
        self.started = time.monotonic_ns()
        self.process = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stderr:
            if line.startswith("probe "):
                self.lines.put((time.monotonic_ns(), line.split()[1:]))
        self.lines.put((time.monotonic_ns(), ["exit"]))

    def next(self, kind, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("no 'probe %s' within %.0f s" % (kind, timeout))
            try:
                _, words = self.lines.get(timeout=left)
            except queue.Empty:
                continue
            if words[0] == "exit":
                raise RuntimeError("the program ended before 'probe %s'" % kind)
            if words[0] == kind:
                return words[1:]

    def peak_rss(self):
        """The peak RSS so far in MiB (VmHWM), or None once the process has ended."""
        try:
            with open("/proc/%d/status" % self.process.pid) as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        return int(line.split()[1]) / 1024.0
        except OSError:
            pass
        return None

    def stop(self):
        """Ends the process; returns its peak RSS in MiB."""
        self.process.terminate()
        _, _, usage = os.wait4(self.process.pid, 0)
        self.process.returncode = 0
        return usage.ru_maxrss / 1024.0


def xdo(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True)


def start_once(program, env):
    """Starts the program and waits for its window; run.ready is when that was painted (ns)."""
    run = Run(program, env)
    run.ready = int(run.next("ready")[0])
    return run, (run.ready - run.started) / 1e6


def hold_and_stop(run, hold):
    """Lets the run live until `hold` s after its window appeared; returns its peak RSS
    then (MiB)."""
    time.sleep(max(0.0, run.ready / 1e9 + hold - time.monotonic()))
    at_hold = run.peak_rss()
    at_exit = run.stop()
    return at_hold if at_hold is not None else at_exit


def startups(program, env, fresh_cache=None, hold=0.2):
    """STARTS starts, each held `hold` s after its window appears; with fresh_cache, each
    in a new empty cache folder under it (a first start: nothing kept from an earlier one).
    Returns the times to the window and the peak RSS at `hold`."""
    times, rss = [], []
    for i in range(STARTS):
        if fresh_cache:
            env = dict(env, XDG_CACHE_HOME=os.path.join(fresh_cache, str(i)))
        run, ms = start_once(program, env)
        times.append(ms)
        rss.append(hold_and_stop(run, hold))
    return times, rss


def kept_folder(env):
    return os.path.join(env["XDG_CACHE_HOME"], "quillory")


def newest_kept(env):
    """When a kept file was last written (ns), 0 with none. Files are written as
    "<name>.new-<pid>" and renamed when whole."""
    folder = kept_folder(env)
    try:
        names = [name for name in os.listdir(folder) if name.startswith("fonts-") and ".new-" not in name]
    except FileNotFoundError:
        return 0
    stamps = []
    for name in names:
        try:
            stamps.append(os.stat(os.path.join(folder, name)).st_mtime_ns)
        except FileNotFoundError:
            pass  # tidied away meanwhile
    return max(stamps, default=0)


def wait_kept_after(env, before):
    """Until a kept file newer than `before` is there; False if none came in time."""
    deadline = time.monotonic() + TIMEOUT
    while newest_kept(env) <= before:
        if time.monotonic() > deadline:
            return False
        time.sleep(0.05)
    return True


def keep_for_later(app, env):
    """One start that keeps, in env's cache folder, what the starts after it use. What
    earlier starts kept goes first, so this one reads the fonts and keeps its answers,
    once the window is painted: the start lives until the file is there."""
    shutil.rmtree(kept_folder(env), ignore_errors=True)
    run, _ = start_once(app, env)
    if not wait_kept_after(env, 0):
        print("a start kept nothing within %.0f s" % TIMEOUT, file=sys.stderr)
    run.stop()


def click_row(env, x, y, width, row_height, row):
    xdo(env, "mousemove", str(x + width // 2), str(y + row * row_height + row_height // 2), "click", "1")


def pick_latency(words, since=2):
    """ms from an input to the preview painted; words: row, first input, last input,
    painted, inputs."""
    return (int(words[3]) - int(words[since])) / 1e6


def clicks_at_once(app, env):
    """STARTS starts after an earlier one, each with a click on a row the moment its
    window appears (the list is filled from the kept file; the installed fonts may not be
    read yet): click to preview painted."""
    latencies = []
    for i in range(STARTS):
        run, _ = start_once(app, env)
        x, y, width, height, row_height, _ = map(int, run.next("list"))
        row_height = max(row_height, 1)
        click_row(env, x, y, width, row_height, 1 + i % max(1, height // row_height - 2))  # not the first row
        try:
            latencies.append(pick_latency(run.next("pick", CLICK_TIMEOUT), since=1))
        except TimeoutError:
            print("a click at once showed no preview within %.0f s" % CLICK_TIMEOUT, file=sys.stderr)
        run.stop()
    return latencies


def changed_font(out):
    """Where the spare font goes when the fonts change."""
    return os.path.join(make_fonts.changes_folder(out), os.path.basename(make_fonts.spare_font(out)))


def settle_changes(env, out):
    """The changes folder empty and fontconfig's caches current, as the fixtures were
    cached."""
    if os.path.exists(changed_font(out)):
        os.remove(changed_font(out))
    subprocess.run(["fc-cache"], env=env, check=True, stdout=subprocess.DEVNULL)


def starts_after_a_change(app, env, out):
    """STARTS starts after an earlier one, each after the spare font was put in the
    changes folder, or taken out again: what the start before kept, and fontconfig's cache
    of that folder, are stale. Each start lives until it has kept its answers for the next.
    Returns the times to the window and the peak RSS of each run."""
    times, rss, rows = [], [], {True: set(), False: set()}
    for _ in range(STARTS):
        before = newest_kept(env)
        added = not os.path.exists(changed_font(out))
        if added:
            os.link(make_fonts.spare_font(out), changed_font(out))
        else:
            os.remove(changed_font(out))
        run, ms = start_once(app, env)
        times.append(ms)
        rows[added].add(int(run.next("list")[5]))
        if not wait_kept_after(env, before):
            print("a start after a change kept nothing within %.0f s" % TIMEOUT, file=sys.stderr)
        rss.append(run.stop())
    # A fast start that shows the list from before the change would not count.
    if rows[False] and rows[True] and not (len(rows[True]) == len(rows[False]) == 1
                                           and min(rows[True]) == min(rows[False]) + 1):
        print("the list did not follow the spare font: %s rows with it, %s without"
              % (sorted(rows[True]), sorted(rows[False])), file=sys.stderr)
    return times, rss


def picks(app, env):
    """Keyboard picks, click picks and the held key, all in one process of the app."""
    run, _ = start_once(app, env)
    x, y, width, height, row_height, count = map(int, run.next("list"))
    row_height = max(row_height, 1)
    visible = max(1, height // row_height - 1)

    def click(row, timeout=TIMEOUT):
        click_row(env, x, y, width, row_height, row)
        return run.next("pick", timeout)

    # Keyboard: one Down at a time, each waited for.
    click(0)
    keyboard = []
    for _ in range(PICKS):
        xdo(env, "key", "Down")
        keyboard.append(pick_latency(run.next("pick")))

    # Clicks on rows not picked before: the visible rows, then a wheel scroll to new ones,
    # until a scroll brings no new row twice running (the end of the list).
    clicked, picked_rows, fruitless = [], set(), 0
    while len(clicked) < PICKS and fruitless < 2:
        before = len(clicked)
        for row in range(visible):
            if len(clicked) >= PICKS:
                break
            try:
                words = click(row, timeout=1.0)
            except TimeoutError:
                continue  # the row already shown: nothing to paint
            if int(words[0]) in picked_rows:
                continue
            picked_rows.add(int(words[0]))
            clicked.append(pick_latency(words))
        fruitless = fruitless + 1 if len(clicked) == before else 0
        for _ in range(max(1, visible // 3)):
            xdo(env, "click", "5")
        time.sleep(0.05)
    if len(clicked) < PICKS:
        print("only %d rows could be picked by click" % len(clicked), file=sys.stderr)

    # Held Down: key presses at a typical autorepeat rate (30 per second).
    while not run.lines.empty():
        run.lines.get()
    xdo(env, "key", "--delay", "33", *(["Down"] * HELD))
    held, presses, paints = [], 0, 0
    deadline = time.monotonic() + 5
    while presses < HELD and time.monotonic() < deadline:
        try:
            words = run.next("pick", timeout=max(0.01, deadline - time.monotonic()))
        except TimeoutError:
            break
        held.append(pick_latency(words, since=1))  # from the oldest press not yet shown
        presses += int(words[4])
        paints += 1
    rss = run.stop()
    return dict(keyboard=keyboard, clicked=clicked, held=held, presses=presses, paints=paints, pick_rss=rss)


def measure_shape(app, baseline, out, display, shape):
    """Every measurement of one shape, each program started fresh, in the order that
    leaves what the next needs in place."""
    # A cache folder of the benchmark's own: what a start keeps for the next (the list and
    # the faces the window draws with) lives there.
    cache = os.path.join(out, "xdg-cache", shape)
    shutil.rmtree(cache, ignore_errors=True)
    env = dict(os.environ, DISPLAY=display, QUILLORY_PAINT_PROBE="1", XDG_CACHE_HOME=os.path.join(cache, "kept"),
               FONTCONFIG_FILE=os.path.join(out, "fonts-%s.conf" % shape))
    env.pop("QT_QPA_PLATFORM", None)
    settle_changes(env, out)
    r = {}
    r["base_t"], r["base_rss"] = startups(baseline, env)
    r["first_t"], r["first_rss"] = startups(app, env, fresh_cache=os.path.join(cache, "first"), hold=HOLD)
    keep_for_later(app, env)
    r["kept_t"], r["kept_rss"] = startups(app, env, hold=HOLD)
    r["at_once"] = clicks_at_once(app, env)
    r["changed_t"], r["changed_rss"] = starts_after_a_change(app, env, out)
    settle_changes(env, out)
    keep_for_later(app, env)
    r.update(picks(app, env))
    return r


def med(values):
    return statistics.median(values) if values else float("nan")


def worst(values):
    return max(values) if values else float("nan")


def judged(text, within):
    return "%s (%s)" % (text, "ok" if within else "over")


def ratio_cell(times, base, target):
    ratio = med(times) / med(base)
    return judged("%.2f" % ratio, ratio <= target)


def times_cell(times, unit="ms", digits=0):
    return "%.*f / %.*f %s" % (digits, med(times), digits, worst(times), unit)


def shape_name(shape):
    n, one = make_fonts.parse_shape(shape)
    return "%d in one folder" % n if one else str(n)


def starts_table(rows):
    lines = [
        "| fonts | baseline start (median / worst) | start after an earlier one (median / worst) "
        "| ratio (target <= %.1f) | first start, nothing kept (median / worst) | ratio (target <= %.1f, "
        "%.1f from %d fonts) | first start after a font was added or removed (median / worst) "
        "| ratio (target <= %.1f) | click at once after a start after an earlier one, to preview painted "
        "(median / worst, target <= %.0f / %.0f ms) |"
        % (KEPT_RATIO, FIRST_RATIO, FIRST_RATIO_LARGE, LARGE, KEPT_RATIO, CLICK_MEDIAN, CLICK_WORST),
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for shape, r in rows:
        at_once = r["at_once"]
        first_target = FIRST_RATIO_LARGE if make_fonts.parse_shape(shape)[0] >= LARGE else FIRST_RATIO
        lines.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
            shape_name(shape), times_cell(r["base_t"]), times_cell(r["kept_t"]),
            ratio_cell(r["kept_t"], r["base_t"], KEPT_RATIO), times_cell(r["first_t"]),
            ratio_cell(r["first_t"], r["base_t"], first_target), times_cell(r["changed_t"]),
            ratio_cell(r["changed_t"], r["base_t"], KEPT_RATIO),
            judged(times_cell(at_once, digits=1),
                   bool(at_once) and len(at_once) == STARTS and med(at_once) <= CLICK_MEDIAN
                   and worst(at_once) <= CLICK_WORST)))
    return lines


def picks_and_memory_table(rows):
    lines = [
        "| fonts | pick, keyboard (median / worst) | pick, click (median / worst) | held Down: presses / paints, "
        "latency median / worst | baseline RSS | RSS 3 s after the window, start after an earlier one "
        "(median / worst, target <= %.0f MiB) | RSS 3 s after the window, first start (median / worst, "
        "target <= %.0f MiB) | peak RSS of all runs | peak RSS ratio |" % (RSS_AT_HOLD, RSS_AT_HOLD),
        "|---|---|---|---|---|---|---|---|---|",
    ]
    for shape, r in rows:
        # The picking process's and every start's.
        peak = max([r["pick_rss"]] + r["kept_rss"] + r["first_rss"] + r["changed_rss"])
        lines.append("| %s | %s | %s | %d / %d, %s | %.0f MiB | %s | %s | %.0f MiB | %.2f |" % (
            shape_name(shape), times_cell(r["keyboard"], digits=1), times_cell(r["clicked"], digits=1),
            r["presses"], r["paints"], times_cell(r["held"], digits=1), med(r["base_rss"]),
            judged(times_cell(r["kept_rss"], "MiB"), med(r["kept_rss"]) <= RSS_AT_HOLD),
            judged(times_cell(r["first_rss"], "MiB"), med(r["first_rss"]) <= RSS_AT_HOLD),
            peak, peak / med(r["base_rss"])))
    return lines


def write_table(out, name, lines):
    """Prints a Markdown table and keeps it in the output folder as `name`."""
    table = "\n".join(lines)
    print(table)
    with open(os.path.join(out, name), "w") as f:
        f.write(table + "\n")


def main():
    # Absolute: fontconfig looks a relative FONTCONFIG_FILE up under /etc/fonts.
    app, baseline, out = (os.path.abspath(arg) for arg in sys.argv[1:4])
    shapes = sys.argv[4:]
    xvfb, display = start_xvfb()
    rows = []
    try:
        for shape in shapes:
            rows.append((shape, measure_shape(app, baseline, out, display, shape)))
            print("measured %s" % shape_name(shape), file=sys.stderr)
    finally:
        xvfb.terminate()
        xvfb.wait()
    write_table(out, "results.md", starts_table(rows) + [""] + picks_and_memory_table(rows))


if __name__ == "__main__":
    main()
