"""The layers of src/ as docs/design.md draws them: every include of ours points down to a
folder the including folder may use, and no two files include each other. The compiler
cannot tell (every target sees all of src/), so this reads the includes."""
import pathlib
import re
import sys

# Which folders each folder may include, besides itself.
MAY_USE = {
    "app": {"main_window", "frame", "platform/forms", "platform/fonts"},
    "main_window": {"platform/forms"},
    "frame": {"platform/forms", "platform/win32"},
    "platform/forms": {"platform/widgets", "platform/desktop", "platform/fonts", "platform/win32"},
    "platform/widgets": {"platform/fonts"},
    "platform/desktop": {"platform/fonts"},
    "platform/fonts": set(),
    "platform/win32": set(),
}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
QT_INCLUDE = re.compile(r'^\s*#\s*include\s*<Q', re.M)
NO_QT = {"main_window", "frame"}


def folder_of(path):
    parts = pathlib.PurePosixPath(path).parts
    return "/".join(parts[:2]) if parts[0] == "platform" else parts[0]


def main():
    src = pathlib.Path(sys.argv[1])
    problems = []
    includes = {}
    for file in sorted(src.rglob("*")):
        if file.suffix not in (".h", ".cpp"):
            continue
        name = file.relative_to(src).as_posix()
        text = file.read_text(encoding="utf-8")
        mine = folder_of(name)
        if mine in NO_QT and QT_INCLUDE.search(text):
            problems.append(f"{name}: includes a Qt header")
        includes[name] = set()
        for target in INCLUDE.findall(text):
            if not (src / target).exists():
                continue
            includes[name].add(target)
            theirs = folder_of(target)
            if theirs != mine and theirs not in MAY_USE.get(mine, set()):
                problems.append(f"{name}: includes {target} ({mine} may not use {theirs})")
    for name, targets in includes.items():
        for target in targets:
            stem = lambda p: p.rsplit(".", 1)[0]
            if stem(target) == stem(name):
                continue
            back = {stem(t) for t in includes.get(target, ())} | {
                stem(t) for other, ts in includes.items() if stem(other) == stem(target) for t in ts}
            if stem(name) in back and name < target:
                problems.append(f"{name} and {target} include each other")
    for p in problems:
        print("FAIL", p)
    print(f"{0 if problems else 1} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
