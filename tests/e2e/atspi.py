"""Quillory as a screen reader meets it: the built binary in a private Xvfb with its own
session bus and accessibility bus, looked at through AT-SPI (pyatspi).

Usage: atspi.py <path to the built quillory>, inside a session bus of its own (run_atspi.sh
starts one with dbus-run-session). Exits non-zero when any named check fails.
"""

import os
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # importing e2e must leave no __pycache__ in the source tree
import pyatspi  # noqa: E402
from e2e import Failure, Session, design_title, stop_process, wait_for  # noqa: E402  the X11 test's Xvfb and its child processes

CAPTION = ""  # set from the build's version in main()

# What a screen reader hears, by the session's locale: the design's texts under a
# Chinese and under the C locale, English under any other. The caption is the design's
# under all of them.
DESIGN = {"prompt": "自定义字符", "preview": "预览", "list": "字体列表", "count": "字体列表（共有",
          "tip": "单击字体查看", "buttons": ("最小化", "最大化", "关闭")}
ENGLISH = {"prompt": "Your text", "preview": "Preview", "list": "Font list", "count": "Font list (",
           "tip": "Click a font to see it", "buttons": ("Minimize", "Maximize", "Close")}
# The design's texts under C are checked in full below; these are started again for the names.
LOCALES = (("zh_CN.UTF-8", DESIGN), ("en_US.UTF-8", ENGLISH))
WAIT = 20.0  # generous, ended early by what it waits for: a loaded machine may be slow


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


def named_in(nodes, name, role=None):
    """The first of `nodes` with that accessible name (and role, when given)."""
    for node in nodes:
        if node.name == name and (role is None or node.getRole() == role):
            return node
    raise Failure(f"no accessible named {name!r}"
                  + (f" with role {pyatspi.Role(role)}" if role is not None else ""))


def expect_frame(frame):
    if frame.getRole() != pyatspi.ROLE_FRAME:
        raise Failure(f"the top level is a {frame.getRoleName()}, not a frame")


def expect_pressable(nodes, names):
    """Each named push button offers the Press action a screen reader invokes."""
    for name in names:
        action = named_in(nodes, name, pyatspi.ROLE_PUSH_BUTTON).queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
        if "Press" not in actions:
            raise Failure(f"{name} offers {actions}, no Press")


def labels_of(node):
    """The names of what labels `node`, as a screen reader follows the relation."""
    return [target.name for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
            for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]


def check_in(session, locale, texts):
    """Starts the app under `locale` and checks what a screen reader hears; the number of
    failed checks."""
    failed = 0
    session.env["LC_ALL"] = locale
    session.start_app()
    try:
        frame = find_frame(session.app.pid)
        nodes = list(walk(frame))

        def named(name, role=None):
            return named_in(nodes, name, role)

        def check_frame():
            expect_frame(frame)

        def check_entry():
            entry = named(texts["prompt"], pyatspi.ROLE_TEXT)
            labels = labels_of(entry)
            if labels != [texts["prompt"]]:
                raise Failure(f"the entry is labelled by {labels}, not by the prompt")

        def check_preview():
            named(texts["preview"], pyatspi.ROLE_TEXT)

        def check_list():
            font_list = named(texts["list"], pyatspi.ROLE_LIST)
            description = font_list.description
            if not description.startswith(texts["count"]) or texts["tip"] not in description:
                raise Failure(f"the list is described as {font_list.description!r}")

        def check_buttons():
            expect_pressable(nodes, texts["buttons"])

        for name, body in (("the top level is a frame named by the caption", check_frame),
                           ("the entry is named and labelled by its prompt", check_entry),
                           ("the preview is named", check_preview),
                           ("the list is named and described by the count", check_list),
                           ("the caption buttons can be pressed", check_buttons)):
            try:
                body()
                print(f"ok   {locale}: {name}", flush=True)
            except Exception as error:  # a broken tool must show as a failed check
                failed += 1
                print(f"FAIL {locale}: {name}: {type(error).__name__}: {error}", flush=True)
    finally:
        stop_process(session.app)
    return failed


def main():
    global CAPTION
    if len(sys.argv) != 3:
        print("usage: atspi.py <path to the built quillory> <major.minor version>", file=sys.stderr)
        return 2
    CAPTION = design_title(sys.argv[2])
    binary = os.path.abspath(sys.argv[1])
    if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
        print("atspi.py needs a session bus of its own: run it through run_atspi.sh", file=sys.stderr)
        return 2
    failed = 0
    with tempfile.TemporaryDirectory(prefix="quillory-atspi-") as workdir:
        session = Session(binary, workdir)
        try:
            session.start_xvfb()
            # The accessibility bus comes up on the first request for it, by D-Bus
            # activation on the private session bus, as in a desktop session.
            session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
            session.start_app()
            app = session.app

            frame = find_frame(app.pid)
            nodes = list(walk(frame))

            def named(name, role=None):
                return named_in(nodes, name, role)

            def check_frame():
                expect_frame(frame)

            def check_entry():
                entry = named("自定义字符", pyatspi.ROLE_TEXT)
                labels = labels_of(entry)
                if labels != ["自定义字符"]:
                    raise Failure(f"the entry is labelled by {labels}, not by the prompt")

            def check_preview():
                preview = named("预览", pyatspi.ROLE_TEXT)
                text = preview.queryText()
                if not text.getText(0, -1):
                    raise Failure("the preview reads as empty")

            def wait_text(text, expected, wait=WAIT):
                deadline = time.monotonic() + wait
                got = None
                while time.monotonic() < deadline:
                    got = text.getText(0, -1)
                    if got == expected:
                        return
                    time.sleep(0.2)
                raise Failure(f"the entry reads {got!r}, not {expected!r}")

            def check_entry_typing():
                entry = named("自定义字符", pyatspi.ROLE_TEXT)
                text = entry.queryText()
                session.find_window()
                typed = "Ab 字体 \U00020000x"
                # xdotool types a character the keyboard map lacks by mapping it to a spare
                # key and back; on a loaded machine the application can read the map after
                # it was put back and lose that key. That race is xdotool's, so a lost
                # character is typed again, from an empty entry, a few times at most.
                for attempt in range(3):
                    session.x("xdotool", "windowfocus", "--sync", session.window)
                    if attempt:
                        session.x("xdotool", "key", "ctrl+a", "BackSpace")
                        wait_text(text, "")
                    session.x("xdotool", "type", "--delay", "40", typed)
                    try:
                        wait_text(text, typed, wait=WAIT if attempt == 2 else 5.0)
                        break
                    except Failure:
                        if attempt == 2:
                            raise
                if text.caretOffset != len(typed.encode("utf-16-le")) // 2:
                    raise Failure(f"the caret is read at {text.caretOffset}, after {typed!r}")

            def check_entry_editing():
                entry = named("自定义字符", pyatspi.ROLE_TEXT)
                text = entry.queryText()
                before = text.getText(0, -1)
                inserted = "插入\U00020001"
                entry.queryEditableText().insertText(1, inserted, len(inserted.encode("utf-16-le")) // 2)
                wait_text(text, before[:1] + inserted + before[1:])
                entry.queryEditableText().deleteText(0, 1)
                wait_text(text, inserted + before[1:])

            def check_primary_selection():
                entry = named("自定义字符", pyatspi.ROLE_TEXT)
                text = entry.queryText()
                whole = text.getText(0, -1)
                session.x("xdotool", "windowfocus", "--sync", session.window)
                session.x("xdotool", "key", "ctrl+a")
                found, got = wait_for(lambda: session.x("xclip", "-o", "-selection", "primary", check=False),
                                      lambda out: out == whole)
                if not found:
                    raise Failure(f"after Ctrl+A the primary selection holds {got!r}, not {whole!r}")
                # A middle click pastes the primary selection where it is clicked: after the end.
                pasted = "中间\U00020002"
                owner = subprocess.Popen(["xclip", "-quiet", "-selection", "primary", "-i"], env=session.env,
                                         stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    owner.stdin.write(pasted.encode())
                    owner.stdin.close()
                    found, got = wait_for(lambda: session.x("xclip", "-o", "-selection", "primary", check=False),
                                          lambda out: out == pasted)
                    if not found:
                        raise Failure(f"xclip never offered {pasted!r} as the primary selection, but {got!r}")
                    x, y, width, height = entry.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                    session.x("xdotool", "mousemove", str(x + width - 4), str(y + height // 2), "click", "2")
                    wait_text(text, whole + pasted)
                finally:
                    owner.terminate()
                    owner.wait()

            def check_preview_reads_long_paragraph():
                entry = named("自定义字符", pyatspi.ROLE_TEXT)
                long_paragraph = "字体预览\U00020000 abc" * 700  # longer than a piece of the preview
                entry.queryEditableText().setTextContents(long_paragraph)
                wait_text(entry.queryText(), long_paragraph)
                session.x("xdotool", "windowfocus", "--sync", session.window)
                session.x("xdotool", "key", "Return")
                preview = named("预览", pyatspi.ROLE_TEXT).queryText()
                found, got = wait_for(lambda: preview.getText(0, -1), lambda text: text == long_paragraph)
                if not found:
                    raise Failure(f"the preview reads {len(got)} characters, not the {len(long_paragraph)} set"
                                  + (f" ({got.count(chr(10))} line breaks)" if got else ""))

            def check_list():
                font_list = named("字体列表", pyatspi.ROLE_LIST)
                if not font_list.description.startswith("字体列表（共有") or "单击字体查看" not in font_list.description:
                    raise Failure(f"the list is described as {font_list.description!r}")

            def check_buttons():
                expect_pressable(nodes, ("最小化", "最大化", "关闭"))

            for name, body in (("the top level is a frame named by the caption", check_frame),
                               ("the entry is named and labelled by its prompt", check_entry),
                               ("the preview is named and read", check_preview),
                               ("typed text, CJK and astral, is read back from the entry", check_entry_typing),
                               ("the entry is edited through EditableText", check_entry_editing),
                               ("selecting in the entry sets the primary selection, a middle click pastes it",
                                check_primary_selection),
                               ("the preview reads exactly the long paragraph shown", check_preview_reads_long_paragraph),
                               ("the list is named and described by the count", check_list),
                               ("the caption buttons can be pressed", check_buttons)):
                try:
                    body()
                    print(f"ok   {name}", flush=True)
                except Exception as error:  # a broken tool must show as a failed check
                    failed += 1
                    print(f"FAIL {name}: {type(error).__name__}: {error}", flush=True)
            stop_process(session.app)
            for locale, texts in LOCALES:
                try:
                    failed += check_in(session, locale, texts)
                except Failure as error:
                    failed += 1
                    print(f"FAIL {locale}: {error}; the app said: {Session.read(session.app_log)}", flush=True)
        except Failure as error:
            failed += 1
            print(f"FAIL {error}; the app said: {Session.read(session.app_log)}", flush=True)
        finally:
            session.stop()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
