"""The built binary's command line and its start without a usable display, run with no
display at all: --help and --version answer, any other option is refused, font files
(or "--" and then anything, Qt's own options too) open the window, and a failed start
names its cause in one line; in English, or in Chinese under a Chinese locale. What
comes from outside (an argument, a variable, a file's name) reaches the terminal with
its escapes shown, never obeyed.

Usage: command_line.py <path to the built quillory> <project version>. Exits non-zero when a check fails.
"""

import os
import select
import subprocess
import sys
import tempfile
import time

def run(binary, arguments, **environment):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR", "LANG", "LANGUAGE")
           and not k.startswith("LC_")}
    env["LC_ALL"] = "C.UTF-8"  # a terminal's texts are English under C, as any command's
    env.update(environment)
    with tempfile.TemporaryDirectory(prefix="quillory-cli-") as home:
        env["HOME"] = home  # anything written would show up here
        done = subprocess.run([binary] + arguments, env=env, cwd=home, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, timeout=30)
        written = [os.path.join(d, f) for d, _, files in os.walk(home) for f in files]
    return done.returncode, done.stdout, done.stderr, written


def first_report(binary, arguments):
    """The first line the binary writes on stderr that starts with "quillory: ", started
    on Qt's offscreen platform (it opens its window there and runs on), then ended."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "LANG", "LANGUAGE")
           and not k.startswith("LC_")}
    env.update(LC_ALL="C.UTF-8", QT_QPA_PLATFORM="offscreen")
    with tempfile.TemporaryDirectory(prefix="quillory-cli-") as home:
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        env.update(HOME=home, XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_RUNTIME_DIR=runtime)
        process = subprocess.Popen([binary] + arguments, env=env, cwd=home, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        try:
            said = b""
            deadline = time.monotonic() + 60  # a bound for a hung start, not a timing
            while time.monotonic() < deadline:
                ready, _, _ = select.select([process.stderr], [], [], deadline - time.monotonic())
                chunk = os.read(process.stderr.fileno(), 4096) if ready else b""
                if not chunk:
                    break
                said += chunk
                for line in said.split(b"\n")[:-1]:
                    if line.startswith(b"quillory: "):
                        return line
            return None
        finally:
            process.kill()
            process.wait()


def main():
    binary, version = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures = []

    def check(name, arguments, status, out=None, err=None, **environment):
        got_status, got_out, got_err, written = run(binary, arguments, **environment)
        problems = []
        if got_status != status:
            problems.append(f"exit {got_status}, expected {status}")
        for stream, got, want in (("stdout", got_out, out), ("stderr", got_err, err)):
            if want is None:
                continue
            if callable(want):
                if not want(got):
                    problems.append(f"unexpected {stream}: {got!r}")
            elif got != want:
                problems.append(f"{stream} {got!r}, expected {want!r}")
        if written:
            problems.append(f"wrote files: {written}")
        print(("FAIL " if problems else "ok   ") + name + (": " + "; ".join(problems) if problems else ""))
        failures.extend(problems)

    def usage_on_stderr(naming):
        return lambda text: (text.startswith(f"quillory: unknown option '{naming}'\n")
                             and "Usage: quillory [FILE...] | --help | --version" in text)

    def one_line(*parts):
        return lambda text: text.count("\n") == 1 and all(part in text for part in parts)

    def help_text(text):
        return (text.startswith("Usage: quillory [FILE...] | --help | --version\n")
                and all(part in text for part in ("font viewer", "FILE", "--help", "--version", "QT_QPA_PLATFORM",
                                                  "DISPLAY", "WAYLAND_DISPLAY", "X11 only", "Ctrl+W, Ctrl+Q", "F1")))

    def chinese_help(text):
        return (text.startswith("用法：quillory [文件...] | --help | --version\n")
                and all(part in text for part in ("字体查看器", "文件", "--help", "--version", "QT_QPA_PLATFORM",
                                                  "DISPLAY", "WAYLAND_DISPLAY", "只在 X11 下")))

    check("--version", ["--version"], 0, out=f"quillory {version}\n", err="")
    check("--help", ["--help"], 0, out=help_text, err="")
    check("-h", ["-h"], 0, out=help_text, err="")
    check("--help, English locale", ["--help"], 0, out=help_text, err="", LC_ALL="en_US.UTF-8")
    check("--help, Chinese locale", ["--help"], 0, out=chinese_help, err="", LC_ALL="zh_CN.UTF-8")
    check("--help, Chinese by LANG", ["--help"], 0, out=chinese_help, err="", LC_ALL="", LANG="zh_CN.UTF-8")
    check("unknown option, Chinese locale", ["-x"], 2, out="",
          err=lambda text: text.startswith("quillory：未知选项“-x”\n") and "用法：quillory" in text,
          LC_ALL="zh_CN.UTF-8")
    check("no display, Chinese locale", [], 2, out="", err=one_line("无法打开显示", "未设置 DISPLAY"),
          LC_ALL="zh_CN.UTF-8")
    check("unknown option", ["--frobnicate"], 2, out="", err=usage_on_stderr("--frobnicate"))
    check("unknown option wins over --version", ["--version", "-x"], 2, out="", err=usage_on_stderr("-x"))
    # Files open the window, so with no display they end as a start without one does.
    no_display = one_line("cannot open a display", "DISPLAY is not set")
    check("a file name opens the window", ["font.ttf"], 2, out="", err=no_display)
    check("a file named like an option, after --", ["--", "-font.ttf"], 2, out="", err=no_display)
    check("a file name with --help", ["font.ttf", "--help"], 0, out=help_text, err="")
    check("Qt's own option", ["-platform", "offscreen"], 2, out="", err=usage_on_stderr("-platform"))
    # After "--" Qt's options are file names too: Qt never sees them, so no platform or
    # display is taken from them.
    check("Qt's own options after --", ["--", "-platform", "offscreen", "-display", ":99"], 2, out="",
          err=no_display)
    check("--help after -- is a file", ["--version", "--", "-h"], 0, out=f"quillory {version}\n", err="")
    shown_not_obeyed = lambda *parts: lambda text: (
        all(part in text for part in parts) and not any(c in text for c in "\x1b\x07\x9b\u202e"))
    check("an option's escapes shown, not obeyed", ["-\x1b]0;owned\x07\u202e"], 2, out="",
          err=shown_not_obeyed("unknown option '-\\x1B]0;owned\\x07\\u202E'"))
    check("a display's escapes shown, not obeyed", [], 2, out="",
          err=shown_not_obeyed("DISPLAY=\\x1B]0;owned\\x07"), DISPLAY="\x1b]0;owned\x07")
    check("no display", [], 2, out="", err=no_display)
    check("missing platform plugin, display set", [], 2, out="",
          err=one_line('Qt platform plugin "nonexistent" is not installed', "QT_QPA_PLATFORM=nonexistent",
                       "available: ", "xcb"),
          QT_QPA_PLATFORM="nonexistent", DISPLAY=":0")
    check("no Wayland compositor", [], 2, out="",
          err=lambda text: text.splitlines()[-1:] and "no Wayland compositor" in text.splitlines()[-1],
          QT_QPA_PLATFORM="wayland")
    # A file's name goes back to the terminal in the line that says it cannot be opened.
    line = first_report(binary, [b"--", b"/nonexistent/\x1b]0;owned\x07\xc2\x9b\xff.ttf"])
    expected = b"quillory: /nonexistent/\\x1B]0;owned\\x07\\u009B\\xFF.ttf: "
    ok = line is not None and line.startswith(expected) and not any(c in line for c in b"\x1b\x07\x9b")
    print(("ok   " if ok else "FAIL ") + f"a file name's escapes shown, not obeyed: {line!r}")
    if not ok:
        failures.append(f"the stderr line for a file name with escapes: {line!r}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
