#!/usr/bin/python3
"""Measures Quillory against the bare Qt baseline under a private X server, for each font
count: exec to first painted window (list filled), both for a start after an earlier one
(what it kept in place) and for a first start (nothing kept), pick latency by keyboard and by click
(input received to preview painted), a held Down key through 200 families, and peak RSS.
Writes a Markdown table to stdout and to OUT_DIR/results.md.

usage: measure.py APP BASELINE OUT_DIR N [N ...]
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

STARTS = int(os.environ.get("BENCH_STARTS", "9"))
PICKS = int(os.environ.get("BENCH_PICKS", "60"))
HELD = 200
TIMEOUT = 30.0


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

    def stop(self):
        """Ends the process; returns its peak RSS in MiB."""
        self.process.terminate()
        _, _, usage = os.wait4(self.process.pid, 0)
        self.process.returncode = 0
        return usage.ru_maxrss / 1024.0


def xdo(env, *args):
    subprocess.run(["xdotool", *args], env=env, check=True)


def start_once(program, env):
    run = Run(program, env)
    ready = int(run.next("ready")[0])
    return run, (ready - run.started) / 1e6


def startups(program, env, fresh_cache=None):
    """STARTS starts; with fresh_cache, each in a new empty cache folder under it (a first
    start: nothing kept from an earlier one)."""
    times, rss = [], []
    for i in range(STARTS):
        if fresh_cache:
            env = dict(env, XDG_CACHE_HOME=os.path.join(fresh_cache, str(i)))
        run, ms = start_once(program, env)
        time.sleep(0.2)
        times.append(ms)
        rss.append(run.stop())
    return times, rss


def keep_for_later(app, env):
    """One start that keeps, in env's cache folder, what the starts after it use: it is
    written once the window is painted, so the start lives until the file is there."""
    run, _ = start_once(app, env)
    folder = os.path.join(env["XDG_CACHE_HOME"], "quillory")
    deadline = time.monotonic() + TIMEOUT
    def kept():  # written as "<name>.new-<pid>" and renamed when whole
        return os.path.isdir(folder) and any(".new-" not in name for name in os.listdir(folder))

    while not kept() and time.monotonic() < deadline:
        time.sleep(0.05)
    run.stop()


def picks(app, env):
    """Keyboard picks, click picks and the held key, all in one process of the app."""
    run, _ = start_once(app, env)
    x, y, width, height, row_height, count = map(int, run.next("list"))
    row_height = max(row_height, 1)
    visible = max(1, height // row_height - 1)

    def click(row, timeout=TIMEOUT):
        xdo(env, "mousemove", str(x + width // 2), str(y + row * row_height + row_height // 2), "click", "1")
        return run.next("pick", timeout)

    def latency(words, since=2):
        # words: row, first input, last input, painted, inputs
        return (int(words[3]) - int(words[since])) / 1e6

    # Keyboard: one Down at a time, each waited for.
    click(0)
    keyboard = []
    for _ in range(PICKS):
        xdo(env, "key", "Down")
        keyboard.append(latency(run.next("pick")))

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
            clicked.append(latency(words))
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
        held.append(latency(words, since=1))  # from the oldest press not yet shown
        presses += int(words[4])
        paints += 1
    rss = run.stop()
    return keyboard, clicked, held, presses, paints, rss


def med(values):
    return statistics.median(values) if values else float("nan")


def write_table(out, name, lines):
    """Prints a Markdown table and keeps it in the output folder as `name`."""
    table = "\n".join(lines)
    print(table)
    with open(os.path.join(out, name), "w") as f:
        f.write(table + "\n")


def main():
    # Absolute: fontconfig looks a relative FONTCONFIG_FILE up under /etc/fonts.
    app, baseline, out = (os.path.abspath(arg) for arg in sys.argv[1:4])
    counts = [int(n) for n in sys.argv[4:]]
    xvfb, display = start_xvfb()
    rows = []
    try:
        for n in counts:
            # A cache folder of the benchmark's own: what a start keeps for the next (the
            # list and the faces the window draws with) lives there.
            cache = os.path.join(out, "xdg-cache", str(n))
            shutil.rmtree(cache, ignore_errors=True)
            env = dict(os.environ, DISPLAY=display, QUILLORY_PAINT_PROBE="1",
                       XDG_CACHE_HOME=os.path.join(cache, "kept"),
                       FONTCONFIG_FILE=os.path.join(out, "fonts-%d.conf" % n))
            env.pop("QT_QPA_PLATFORM", None)
            base_t, base_rss = startups(baseline, env)
            first_t, first_rss = startups(app, env, fresh_cache=os.path.join(cache, "first"))
            keep_for_later(app, env)
            app_t, app_rss = startups(app, env)
            keyboard, clicked, held, presses, paints, pick_rss = picks(app, env)
            rows.append((n, base_t, app_t, first_t, keyboard, clicked, held, presses, paints, base_rss,
                         app_rss, first_rss, pick_rss))
            print("measured N=%d" % n, file=sys.stderr)
    finally:
        xvfb.terminate()
        xvfb.wait()

    lines = [
        "| families | baseline start (median / worst) | Quillory start (median / worst) | start ratio "
        "| first start, nothing kept (median / worst) | ratio "
        "| pick, keyboard (median / worst) | pick, click (median / worst) | held Down: presses / paints, "
        "latency median / worst | baseline RSS | Quillory RSS (start / peak of all runs) | RSS ratio |",
        "|---|---|---|---|---|---|---|---|---|---|---|---|",
    ]
    for (n, base_t, app_t, first_t, keyboard, clicked, held, presses, paints, base_rss, app_rss, first_rss,
         pick_rss) in rows:
        peak_rss = max(pick_rss, max(app_rss), max(first_rss))  # the picking process's and every start's
        lines.append(
            "| %d | %.0f / %.0f ms | %.0f / %.0f ms | %.2f | %.0f / %.0f ms | %.2f | %.1f / %.1f ms | %.1f / %.1f ms "
            "| %d / %d, %.1f / %.1f ms | %.0f MiB | %.0f / %.0f MiB | %.2f |" % (
                n, med(base_t), max(base_t), med(app_t), max(app_t), med(app_t) / med(base_t),
                med(first_t), max(first_t), med(first_t) / med(base_t),
                med(keyboard), max(keyboard), med(clicked), max(clicked),
                presses, paints, med(held), max(held) if held else float("nan"),
                med(base_rss), med(app_rss), peak_rss, peak_rss / med(base_rss)))
    write_table(out, "results.md", lines)


if __name__ == "__main__":
    main()
