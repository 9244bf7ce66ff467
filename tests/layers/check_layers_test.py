"""check_layers.py on small trees of its own: each case is a tree of files and what the
check must say of it (pass, or fail naming what is wrong)."""
import pathlib
import subprocess
import sys
import tempfile

CHECK = pathlib.Path(__file__).with_name("check_layers.py")


def include(*targets):
    return "".join(f'#include "{t}"\n' for t in targets)


CASES = [
    ("includes pointing down",
     {"platform/forms/Form.h": include("platform/win32/Win32.h"),
      "platform/forms/Form.cpp": include("platform/forms/Form.h"), "platform/win32/Win32.h": ""},
     []),
    ("an include pointing up",
     {"platform/forms/Form.cpp": include("platform/fontlist/FontRows.h"), "platform/fontlist/FontRows.h": ""},
     ["platform/forms may not use platform/fontlist"]),
    ("two files including each other",
     {"platform/forms/A.h": include("platform/forms/B.h"), "platform/forms/B.h": include("platform/forms/A.h")},
     ["include loop between platform/forms/A, platform/forms/B"]),
    ("a loop through three units' sources",
     {"platform/forms/A.h": "", "platform/forms/A.cpp": include("platform/forms/B.h"),
      "platform/forms/B.h": "", "platform/forms/B.cpp": include("platform/forms/C.h"),
      "platform/forms/C.h": "", "platform/forms/C.cpp": include("platform/forms/A.h")},
     ["include loop between platform/forms/A, platform/forms/B, platform/forms/C",
      "platform/forms/A.cpp includes platform/forms/B.h; platform/forms/B.cpp includes platform/forms/C.h; "
      "platform/forms/C.cpp includes platform/forms/A.h"]),
    ("one unit using another, one way",
     {"platform/forms/A.h": "", "platform/forms/A.cpp": include("platform/forms/A.h", "platform/forms/B.h"),
      "platform/forms/B.h": "", "platform/forms/B.cpp": include("platform/forms/B.h")},
     []),
    ("a Qt header reached from the main window through ours",
     {"main_window/Form1.cpp": include("platform/forms/Form.h"),
      "platform/forms/Form.h": include("platform/forms/Impl.h"), "platform/forms/Impl.h": "#include <QWidget>\n"},
     ["main_window/Form1.cpp: reaches a Qt header: main_window/Form1.cpp -> platform/forms/Form.h -> "
      "platform/forms/Impl.h -> <QWidget>"]),
]


def run(files):
    with tempfile.TemporaryDirectory(prefix="quillory-layers-") as root:
        for name, text in files.items():
            path = pathlib.Path(root, name)
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
        result = subprocess.run([sys.executable, str(CHECK), root], capture_output=True, text=True, check=False)
    return result.returncode, result.stdout


def main():
    failed = 0
    for name, files, expected in CASES:
        status, out = run(files)
        problems = []
        if (status != 0) != bool(expected):
            problems.append(f"exit status {status}")
        problems += [f"no {words!r}" for words in expected if words not in out]
        if problems:
            failed += 1
            print(f"FAIL {name}: {'; '.join(problems)}\n{out}")
        else:
            print(f"ok   {name}")
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
