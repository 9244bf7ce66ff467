"""The window's border dragged inwards far past the design's size, looked at from outside
while the button is still held: the window stops at the design's outer size (519x359 at
96 DPI) and the edges not dragged stay where they were. Once with no window manager (the
tool follows the drag itself) and once under openbox, an EWMH window manager that takes
the drag over (_NET_WM_MOVERESIZE) and bounds it by the window's size hints.

Usage: resize_drag.py <path to the built quillory>. Exits non-zero when a check fails.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # importing e2e must leave no __pycache__ in the source tree
import e2e  # noqa: E402
from e2e import Failure, wait_for  # noqa: E402

LEAST = (e2e.OUTER_W, e2e.OUTER_H)  # the design's outer size, the window's least
OUTWARD = 100  # first past the edge outwards: the window grows, so the drag is under way
INWARD = 300  # then this far inside where the button went down


# (name, the grip's place on the window as (x, y) from its geometry, the axis dragged,
# which way is inwards).
EDGES = (
    ("right", lambda g: (g[0] + g[2] - 1, g[1] + g[3] // 2), 0, -1),
    ("left", lambda g: (g[0], g[1] + g[3] // 2), 0, 1),
    ("bottom", lambda g: (g[0] + g[2] // 2, g[1] + g[3] - 1), 1, -1),
)

WINDOW_MANAGERS = ("none", "openbox")


def start_openbox(session):
    """Openbox on the session's display, its settings the package's own; returns once it
    has taken the screen."""
    if not shutil.which("openbox"):
        raise Failure("no openbox (./dev.sh test installs it)")
    env = dict(session.env, XDG_CONFIG_HOME=os.path.join(session.workdir, "config"))
    with open(os.path.join(session.workdir, "openbox.log"), "wb") as log:
        wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdin=subprocess.DEVNULL, stdout=log,
                              stderr=log, preexec_fn=e2e.die_with_parent)
    ok, _ = wait_for(lambda: "window id" in session.x("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False),
                     lambda found: found or wm.poll() is not None)
    if not ok or wm.poll() is not None:
        e2e.stop_process(wm)
        raise Failure("openbox did not take the screen: "
                      + e2e.Session.read(os.path.join(session.workdir, "openbox.log")))
    return wm


def drag_inwards(s, edge):
    name, grip_of, axis, inwards = edge
    before = s.geometry()
    grip = grip_of(before)

    def pointer_at(distance):
        point = list(grip)
        point[axis] += distance
        return [str(v) for v in point]

    s.x("xdotool", "mousemove", "--sync", *pointer_at(0), "mousedown", "1")
    try:
        s.x("xdotool", "mousemove", "--sync", *pointer_at(-inwards * OUTWARD))
        grown, outward = wait_for(s.geometry, lambda g: g[2 + axis] > before[2 + axis])
        if not grown:
            raise Failure(f"the {name} edge dragged {OUTWARD} px outwards left the window at "
                          f"{outward[2]}x{outward[3]}: no drag under way")
        s.x("xdotool", "mousemove", "--sync", *pointer_at(inwards * INWARD))
        _, held = wait_for(s.geometry, lambda g: g[2 + axis] != outward[2 + axis])
        if held[2:] != LEAST:
            raise Failure(f"with the {name} edge dragged {INWARD} px inwards and the button held, the window is "
                          f"{held[2]}x{held[3]}, expected {LEAST[0]}x{LEAST[1]}")
        # The far edges stay: a window held to its least size does not slide.
        right, bottom = before[0] + before[2], before[1] + before[3]
        moved = [side for side, was, now in (("left", before[0], held[0]), ("top", before[1], held[1]),
                                             ("right", right, held[0] + held[2]),
                                             ("bottom", bottom, held[1] + held[3]))
                 if side != name and was != now]
        if moved:
            raise Failure(f"dragging the {name} edge moved the {' and '.join(moved)} edge: "
                          f"{before} then {held}")
    finally:
        s.x("xdotool", "mouseup", "1", check=False)
    released, after = wait_for(s.geometry, lambda g: g[2:] == LEAST)
    if not released:
        raise Failure(f"after the release the window is {after[2]}x{after[3]}")


def main():
    if len(sys.argv) != 2 or not os.access(sys.argv[1], os.X_OK):
        print("usage: resize_drag.py <path to the built quillory>", file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    checks = e2e.Checks()
    for manager in WINDOW_MANAGERS:
        with tempfile.TemporaryDirectory(prefix="quillory-resize-") as workdir:
            session = e2e.Session(binary, workdir)
            running = {}

            def start():
                session.start_xvfb()
                if manager == "openbox":
                    running["wm"] = start_openbox(session)
                session.start_app()
                session.find_window()
                running["window"] = session.window

            try:
                checks.run(f"window manager {manager}: the window is shown", start)
                for edge in EDGES if "window" in running else ():
                    checks.run(f"window manager {manager}: the {edge[0]} edge dragged inwards stops at "
                               f"{LEAST[0]}x{LEAST[1]} while the button is held",
                               lambda edge=edge: drag_inwards(session, edge))
            finally:
                e2e.stop_process(session.app)
                e2e.stop_process(running.get("wm"))
                session.stop()
    print(f"resize_drag: {checks.passed} passed, {checks.failed} failed")
    return 0 if checks.failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
