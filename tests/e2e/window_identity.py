"""The window as a desktop finds it, on both display systems.

wayland: the built binary as a native Wayland client of a private headless weston,
looked at through the client's own protocol trace (WAYLAND_DEBUG=client), since headless
weston offers no outside tool to list windows. The window is created as an xdg toplevel
with the caption as its title and the desktop id as its app id, gets a buffer on screen,
and the tool stays up through the rest of its start (it keeps its answers for the next).

x11: the built binary in a private Xvfb. WM_CLASS names the class that the desktop
entry's StartupWMClass gives, and the window offers its icon at every size a desktop asks for.

Usage: window_identity.py wayland|x11 <path to the built quillory> <desktop entry>.
Exits non-zero when a check fails; exits 0 with a SKIP line when the machine lacks weston,
Qt's Wayland plugin or Xvfb.
"""

import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # importing e2e must leave no __pycache__ in the source tree
from e2e import design_title, die_with_parent, stop_process  # noqa: E402  the same child handling as the X11 end-to-end test

TITLE = ""  # set from the build's version in main()
WAIT = 20.0  # generous: a loaded machine may be slow; ended early by what it waits for


class Failure(Exception):
    pass


def wayland_plugin_installed():
    done = subprocess.run(["/usr/lib/qt6/bin/qtpaths6", "--plugin-dir"], capture_output=True, text=True)
    plugin_dir = done.stdout.strip() or "/usr/lib/x86_64-linux-gnu/qt6/plugins"
    return os.path.exists(os.path.join(plugin_dir, "platforms", "libqwayland-generic.so"))


def wait_until(accept, timeout=WAIT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if accept():
            return True
        time.sleep(0.1)
    return accept()


failures = []


def check(name, ok, detail=""):
    print(("ok   " if ok else "FAIL ") + name + ("" if ok else f": {detail}"), flush=True)
    if not ok:
        failures.append(name)


def desktop_entry(path):
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return parser["Desktop Entry"]


def wayland(binary, entry_path):
    desktop_id = os.path.splitext(os.path.basename(entry_path))[0]
    if not shutil.which("weston") or not wayland_plugin_installed():
        print("SKIP: needs weston and qt6-wayland")
        return

    with tempfile.TemporaryDirectory(prefix="quillory-wayland-") as runtime:
        os.chmod(runtime, 0o700)
        socket = "quillory-test"
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env["XDG_RUNTIME_DIR"] = runtime
        env["XDG_CACHE_HOME"] = os.path.join(runtime, "cache")
        weston_log = os.path.join(runtime, "weston.log")
        app_log = os.path.join(runtime, "quillory.log")
        weston = app = None
        try:
            weston = subprocess.Popen(["weston", "--backend=headless-backend.so", f"--socket={socket}",
                                       "--idle-time=0", "--width=1280", "--height=1024", f"--log={weston_log}"],
                                      env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
            if not wait_until(lambda: os.path.exists(os.path.join(runtime, socket)) or weston.poll() is not None):
                raise Failure("weston's socket never appeared")
            if weston.poll() is not None:
                raise Failure(f"weston exited {weston.returncode}: {open(weston_log).read()}")

            app_env = dict(env, WAYLAND_DISPLAY=socket, QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
            with open(app_log, "wb") as log:
                app = subprocess.Popen([binary], env=app_env, cwd=runtime, stdin=subprocess.DEVNULL,
                                       stdout=log, stderr=log, preexec_fn=die_with_parent)

            def trace():
                with open(app_log, "rb") as log:
                    return log.read().decode("utf-8", "replace")

            # The first buffer attached and committed after the toplevel's first configure
            # was acknowledged: the window is on screen.
            def shown(text):
                acked = text.find(".ack_configure(")
                return acked >= 0 and re.search(r"wl_surface@\d+\.attach\(wl_buffer@\d+", text[acked:]) is not None

            wait_until(lambda: shown(trace()) or app.poll() is not None)
            text = trace()
            titles = re.findall(r'xdg_toplevel@\d+\.set_title\("([^"]*)"\)', text)
            app_ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', text)
            check("an xdg toplevel is created", "xdg_wm_base@" in text and ".get_toplevel(" in text,
                  "no get_toplevel in the trace")
            check("its title is the caption", titles[-1:] == [TITLE], f"titles {titles}")
            check("its app id is the desktop id", app_ids[-1:] == [desktop_id], f"app ids {app_ids}")
            check("the window gets a buffer on screen", shown(text), "no buffer after the configure")
            # Up through the last of its start: once painted, it reads the installed fonts
            # and keeps its answers for the next start.
            kept = os.path.join(env["XDG_CACHE_HOME"], "quillory")
            kept_now = wait_until(lambda: app.poll() is not None or any(
                name.startswith("fonts-") and ".new-" not in name for name in
                (os.listdir(kept) if os.path.isdir(kept) else [])))
            check("the tool stays up", app.poll() is None,
                  f"exited with {app.returncode}: " + "\n".join(
                      line for line in trace().splitlines() if not line.startswith("[")))
            check("it keeps its answers for the next start", kept_now, f"nothing kept in {kept}")
        except Failure as failure:
            check("setup", False, str(failure))
        finally:
            stop_process(app)
            stop_process(weston)


def x11(binary, entry_path):
    if not shutil.which("Xvfb") or not shutil.which("xprop") or not shutil.which("xdotool"):
        print("SKIP: needs Xvfb, xprop and xdotool")
        return
    wm_class = desktop_entry(entry_path)["StartupWMClass"]
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    cache = tempfile.TemporaryDirectory(prefix="quillory-cache-")
    env["XDG_CACHE_HOME"] = cache.name  # what a start keeps for the next: not the user's
    xvfb = app = None
    try:
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=(write_end,), stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            env["DISPLAY"] = ":" + numbers.readline().strip()
        app = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, preexec_fn=die_with_parent)
        windows = []

        def found():
            done = subprocess.run(["xdotool", "search", "--name", "^Quillory V"], env=env,
                                  capture_output=True, text=True)
            windows[:] = done.stdout.split()
            return bool(windows) or app.poll() is not None

        if not wait_until(found) or not windows:
            raise Failure("no window appeared")
        props = subprocess.run(["xprop", "-len", "4000000", "-id", windows[0], "WM_CLASS", "_NET_WM_ICON"], env=env,
                               capture_output=True, text=True).stdout
        classes = re.search(r'WM_CLASS\(STRING\) = "([^"]*)", "([^"]*)"', props)
        check("WM_CLASS is the entry's StartupWMClass", classes is not None and classes.group(2) == wm_class,
              f"WM_CLASS {classes.groups() if classes else None}, StartupWMClass={wm_class}")
        sizes = {int(size) for size in re.findall(r"Icon \((\d+) x \1\)", props)}
        check("the window's icon at 16, 32, 48, 64 and 256", {16, 32, 48, 64, 256} <= sizes, f"sizes {sorted(sizes)}")
    except Failure as failure:
        check("setup", False, str(failure))
    finally:
        stop_process(app)
        stop_process(xvfb)
        cache.cleanup()


def main():
    global TITLE
    mode, binary, entry_path = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3]
    TITLE = design_title(sys.argv[4])
    {"wayland": wayland, "x11": x11}[mode](binary, entry_path)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
