#!/usr/bin/python3
"""Pasted text in the real binary under a private X server, for each size: the text put on
the clipboard (xclip) and pasted into the entry with Ctrl+V, then Enter, then 20 picks
(a click, then arrow keys). Measures paste to entry painted, Enter to preview painted, pick
median / worst with the text in the entry, the CPU used over 3 s of idleness (after the
paste with the caret blinking, and after the picks) and the peak RSS. Writes a Markdown
table to stdout and to OUT_DIR/paste.md.

usage: paste.py APP OUT_DIR [MB ...]
The program prints "probe ..." lines on stderr (QUILLORY_PAINT_PROBE=1).
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from measure import Run, med, start_xvfb, write_table, xdo  # noqa: E402

PICKS = 20
IDLE_SECONDS = 3.0
SLOW = float(os.environ.get("BENCH_SLOW", "120"))  # a probe line may take this long before the run counts as hung

WORDS = ["Quillory", "font", "preview", "glyph", "the", "quick", "brown", "fox", "字体", "预览", "中文", "你好",
         "ligature", "kerning", "e\u0301t\u00e9", "naïve", "Ελληνικά", "кириллица"]


def paste_text(size):
    """One paragraph of mixed words, `size` bytes of UTF-8 at most."""
    parts, length, i = [], 0, 0
    while True:
        word = WORDS[(i * 7 + i // 3) % len(WORDS)] + " "
        encoded = len(word.encode())
        if length + encoded > size:
            return "".join(parts)
        parts.append(word)
        length += encoded
        i += 1


def cpu_seconds(pid):
    """CPU time of all the process's threads, to the nanosecond (stat counts 10 ms ticks)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except FileNotFoundError:
            pass  # a thread that ended meanwhile
    return total / 1e9


def idle_cpu(pid):
    """Per cent of one core used over IDLE_SECONDS of no input."""
    time.sleep(0.5)
    before = cpu_seconds(pid)
    time.sleep(IDLE_SECONDS)
    return 100.0 * (cpu_seconds(pid) - before) / IDLE_SECONDS


def since_last_key(words):
    # words: first key, last key, painted
    return (int(words[2]) - int(words[1])) / 1e6


def since_last_input(words):
    # words: row, first input, last input, painted, inputs
    return (int(words[3]) - int(words[2])) / 1e6


def measure(app, env, size, out):
    text_file = os.path.join(out, "paste-%d.txt" % size)
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(paste_text(size))
    clip = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i", text_file], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.3)
    run = Run(app, env)
    try:
        run.next("ready")
        x, y, width, _, row_height, count = map(int, run.next("list"))
        row_height = max(row_height, 1)
        # The entry has the focus from the start.
        xdo(env, "key", "ctrl+v")
        paste = since_last_key(run.next("entry", SLOW))
        idle_pasted = idle_cpu(run.process.pid)
        xdo(env, "key", "Return")
        enter = since_last_key(run.next("preview", SLOW))
        xdo(env, "mousemove", str(x + width // 2), str(y + row_height // 2), "click", "1")
        picks = [since_last_input(run.next("pick", SLOW))]
        row, step = 0, 1
        for _ in range(PICKS - 1):
            if not 0 <= row + step < count:
                step = -step  # back up the list when a machine has fewer families than picks
            row += step
            xdo(env, "key", "Down" if step > 0 else "Up")
            picks.append(since_last_input(run.next("pick", SLOW)))
        idle_picked = idle_cpu(run.process.pid)
    finally:
        rss = run.stop()
        clip.terminate()
        clip.wait()
        os.remove(text_file)
    return paste, enter, picks, idle_pasted, idle_picked, rss


def main():
    app, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    sizes = [int(float(mb) * 1_000_000) for mb in (sys.argv[3:] or ["1", "10"])]
    os.makedirs(out, exist_ok=True)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display, QUILLORY_PAINT_PROBE="1",
               XDG_CACHE_HOME=os.path.join(os.path.abspath(out), "xdg-cache", "paste"))
    env.pop("QT_QPA_PLATFORM", None)
    rows = []
    try:
        for size in sizes:
            rows.append((size,) + measure(app, env, size, out))
            print("measured %d bytes" % size, file=sys.stderr)
    finally:
        xvfb.terminate()
        xvfb.wait()

    lines = ["| pasted | paste to entry painted | Enter to preview painted | %d picks (median / worst) "
             "| idle CPU (after paste / after picks) | peak RSS |" % PICKS,
             "|---|---|---|---|---|---|"]
    for size, paste, enter, picks, idle_pasted, idle_picked, rss in rows:
        lines.append("| %g MB | %.0f ms | %.0f ms | %.0f / %.0f ms | %.1f / %.1f %% | %.0f MiB |" % (
            size / 1e6, paste, enter, med(picks), max(picks), idle_pasted, idle_picked, rss))
    write_table(out, "paste.md", lines)


if __name__ == "__main__":
    main()
