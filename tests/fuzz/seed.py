"""Writes the fuzzer's first inputs: a kept file as a start writes one, small.

Usage: seed.py <folder>
"""

import os
import sys


def record(tag, data):
    return f"{tag} {len(data.encode())}\n".encode() + data.encode() + b"\n"


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    text = b"quillory-startup 3\n"
    text += record("key", "fontconfig 21401\nLANG=C.UTF-8\n")
    text += record("path", "/etc/fonts/fonts.conf") + record("state", "2049 12 33188 2000 1.5 1.5")
    text += record("font-path", "/usr/share/fonts") + record("state", "2049 13 16877 4096 1.5 1.5")
    text += record("rules", '<match target="pattern"><edit name="antialias" mode="assign"><bool>true</bool>'
                            '</edit></match><alias><family>serif</family><prefer><family>A</family></prefer></alias>')
    text += record("song", "AR PL UMing CN") + record("refresh", "/usr/share/fonts/a.ttf")
    text += record("face", "Quill Zeta:style=Regular:file=/tmp/z.ttf:index=0:lang=en|zh-cn:charset=20-7e")
    text += record("absent", "宋体") + record("char", "1114109")
    text += record("folder", "/usr/share/fonts") + record("folder", "/tmp")
    text += record("homes", "811c9dc50000811c9dc50001")
    text += record("families", "Quill Zeta\0奎尔木\0") + record("origins", "00000001;0001;")
    text += record("end", "")
    with open(os.path.join(folder, "kept"), "wb") as f:
        f.write(text)


if __name__ == "__main__":
    main()
