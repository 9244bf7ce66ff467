"""Quillory as a screen reader meets it: the built binary in a private Xvfb with its own
session bus and accessibility bus, looked at through AT-SPI (pyatspi).

Usage: atspi.py <path to the built quillory>, inside a session bus of its own (run_atspi.sh
starts one with dbus-run-session). Exits non-zero when any named check fails.
"""

import ctypes
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

CAPTION = "Quillory V1.1----->宋体"
WAIT = 20.0  # generous, ended early by what it waits for: a loaded machine may be slow


class Failure(Exception):
    pass


def die_with_parent():
    # Nothing started here may outlive the script, even when ctest kills it outright.
    ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG


def start(command, env, log):
    return subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                            preexec_fn=die_with_parent)


def start_xvfb(env, log):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
                             "-nolisten", "tcp", "-noreset"],
                            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                            preexec_fn=die_with_parent, env=env)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + WAIT
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        if select.select([read_end], [], [], 0.5)[0]:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip().isdigit():
        raise Failure("Xvfb did not start")
    return xvfb, ":" + number.strip().decode()


def walk(node, depth=0):
    """Every accessible under node, node included, to a sane depth (the list's rows
    are not needed)."""
    yield node
    if depth > 8 or node.getRole() == pyatspi.ROLE_LIST:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def find_frame(pid):
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is None or app.get_process_id() != pid:
                    continue
                for j in range(app.childCount):
                    child = app.getChildAtIndex(j)
                    if child is not None and child.name == CAPTION:
                        return child
            except Exception:  # an application going away mid-walk
                continue
        time.sleep(0.2)
    raise Failure(f"no accessible named {CAPTION!r} from the app within {WAIT} s")


def main():
    if len(sys.argv) != 2:
        print("usage: atspi.py <path to the built quillory>", file=sys.stderr)
        return 2
    binary = os.path.abspath(sys.argv[1])
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("atspi.py needs a session bus of its own: run it through run_atspi.sh", file=sys.stderr)
        return 2
    failed = 0
    with tempfile.TemporaryDirectory(prefix="quillory-atspi-") as workdir:
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR")}
        runtime = os.path.join(workdir, "runtime")
        os.mkdir(runtime, 0o700)
        env["XDG_RUNTIME_DIR"] = runtime
        processes = []
        log = open(os.path.join(workdir, "log"), "wb")
        try:
            xvfb, display = start_xvfb(env, log)
            processes.append(xvfb)
            env["DISPLAY"] = display
            os.environ["DISPLAY"] = display
            # The accessibility bus, as a desktop session starts it.
            processes.append(start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env, log))
            app_env = dict(env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            app = start([binary], app_env, log)
            processes.append(app)

            frame = find_frame(app.pid)
            nodes = list(walk(frame))

            def named(name, role=None):
                for node in nodes:
                    if node.name == name and (role is None or node.getRole() == role):
                        return node
                raise Failure(f"no accessible named {name!r}"
                              + (f" with role {pyatspi.Role(role)}" if role is not None else ""))

            def check_frame():
                if frame.getRole() != pyatspi.ROLE_FRAME:
                    raise Failure(f"the top level is a {frame.getRoleName()}, not a frame")

            def check_entry():
                entry = named("自定义字符", pyatspi.ROLE_TEXT)
                labels = [target.name for relation in entry.getRelationSet()
                          if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                          for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
                if labels != ["自定义字符"]:
                    raise Failure(f"the entry is labelled by {labels}, not by the prompt")

            def check_preview():
                named("预览", pyatspi.ROLE_TEXT)

            def check_list():
                font_list = named("字体列表", pyatspi.ROLE_LIST)
                if not font_list.description.startswith("字体列表（共有") or "单击字体查看" not in font_list.description:
                    raise Failure(f"the list is described as {font_list.description!r}")

            def check_buttons():
                for name in ("最小化", "最大化", "关闭"):
                    button = named(name, pyatspi.ROLE_PUSH_BUTTON)
                    action = button.queryAction()
                    actions = [action.getName(i) for i in range(action.nActions)]
                    if "Press" not in actions:
                        raise Failure(f"{name} offers {actions}, no Press")

            for name, body in (("the top level is a frame named by the caption", check_frame),
                               ("the entry is named and labelled by its prompt", check_entry),
                               ("the preview is named", check_preview),
                               ("the list is named and described by the count", check_list),
                               ("the caption buttons can be pressed", check_buttons)):
                try:
                    body()
                    print(f"ok   {name}", flush=True)
                except Exception as error:  # a broken tool must show as a failed check
                    failed += 1
                    print(f"FAIL {name}: {type(error).__name__}: {error}", flush=True)
        except Failure as error:
            failed += 1
            log.flush()
            print(f"FAIL {error}\n--- log ---\n" + open(os.path.join(workdir, "log"), errors="replace").read(),
                  flush=True)
        finally:
            for process in reversed(processes):
                if process.poll() is None:
                    process.terminate()
                    try:
                        process.wait(5)
                    except subprocess.TimeoutExpired:
                        process.kill()
            log.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
