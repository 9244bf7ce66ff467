"""`cmake --install` into a temporary DESTDIR, then the installed tree as a desktop and a
software centre read it: the files are there, the desktop entry and the AppStream data
validate, the entry's Exec and Icon resolve to installed files, the man pages (English and
simplified Chinese) render; the .deb made from the same build passes lintian with no error
and no warning.

Usage: check_install.py <build folder> <desktop id> <version> <icon size>...
Exits non-zero when a check fails.
"""

import configparser
import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

PREFIX = "/usr"


class Failure(Exception):
    pass


def run(command, **kwargs):
    done = subprocess.run(command, capture_output=True, text=True, timeout=120, **kwargs)
    if done.returncode != 0:
        raise Failure(f"{' '.join(command)} exited {done.returncode}: {done.stdout}{done.stderr}")
    return done


def png_size(path):
    with open(path, "rb") as png:
        header = png.read(24)
    if header[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(f"{path} is no PNG")
    return struct.unpack(">II", header[16:24])


def main():
    build, desktop_id, version = sys.argv[1], sys.argv[2], sys.argv[3]
    sizes = [int(size) for size in sys.argv[4:]]
    failures = []

    def check(name, body):
        try:
            body()
        except (Failure, OSError, subprocess.SubprocessError) as failure:
            failures.append(name)
            print(f"FAIL {name}: {failure}", flush=True)
        else:
            print(f"ok   {name}", flush=True)

    with tempfile.TemporaryDirectory(prefix="quillory-install-") as destdir:
        root = destdir + PREFIX
        share = os.path.join(root, "share")
        desktop_file = os.path.join(share, "applications", desktop_id + ".desktop")
        metainfo = os.path.join(share, "metainfo", desktop_id + ".metainfo.xml")
        man_pages = [os.path.join(share, "man", "man1", "quillory.1.gz"),
                     os.path.join(share, "man", "zh_CN", "man1", "quillory.1.gz")]
        expected = [os.path.join(root, "bin", "quillory"), desktop_file, metainfo, *man_pages,
                    os.path.join(share, "doc", "quillory", "copyright"),
                    os.path.join(share, "doc", "quillory", "changelog.Debian.gz"),
                    os.path.join(share, "icons", "hicolor", "scalable", "apps", desktop_id + ".svg")]
        expected += [os.path.join(share, "icons", "hicolor", f"{s}x{s}", "apps", desktop_id + ".png") for s in sizes]

        run(["cmake", "--install", build, "--prefix", PREFIX], env=dict(os.environ, DESTDIR=destdir))

        def files_exist():
            missing = [path[len(destdir):] for path in expected if not os.path.isfile(path)]
            if missing:
                raise Failure(f"missing: {missing}")

        def icons_sized():
            for s in sizes:
                path = os.path.join(share, "icons", "hicolor", f"{s}x{s}", "apps", desktop_id + ".png")
                if png_size(path) != (s, s):
                    raise Failure(f"{path[len(destdir):]} is {png_size(path)}")

        def entry():
            parser = configparser.ConfigParser(interpolation=None, strict=True)
            parser.optionxform = str
            parser.read(desktop_file, encoding="utf-8")
            return parser["Desktop Entry"]

        def exec_resolves():
            for key in ("Exec", "TryExec"):
                program = entry()[key].split()[0]
                path = program if os.path.isabs(program) else os.path.join(PREFIX, "bin", program)
                installed = destdir + path
                if not os.access(installed, os.X_OK):
                    raise Failure(f"{key}={program} is not installed as {path}")
            answer = run([destdir + PREFIX + "/bin/quillory", "--version"]).stdout
            if answer != f"quillory {version}\n":
                raise Failure(f"installed binary says {answer!r}")

        def opens_font_files():
            # A file manager offers the entry for font files, and hands it the files.
            if entry()["Exec"].split()[1:] != ["%F"]:
                raise Failure(f"Exec={entry()['Exec']} takes no files")
            types = entry().get("MimeType", "").split(";")
            missing = {"font/ttf", "font/otf", "font/collection", "font/woff", "font/woff2"} - set(types)
            if missing:
                raise Failure(f"MimeType lacks {sorted(missing)}")

        def icon_resolves():
            name = entry()["Icon"]
            found = [os.path.join(d, f) for d, _, files in os.walk(os.path.join(share, "icons", "hicolor"))
                     for f in files if os.path.splitext(f)[0] == name]
            if len(found) != len(sizes) + 1:
                raise Failure(f"Icon={name}: {len(found)} installed pictures, expected {len(sizes) + 1}")

        def entry_content():
            values = entry()
            wanted = {"Categories": "Utility;", "StartupWMClass": "quillory", "Type": "Application"}
            wrong = {key: values.get(key) for key, value in wanted.items() if values.get(key) != value}
            if wrong:
                raise Failure(f"entry has {wrong}")
            for key in ("Name[zh_CN]", "Comment", "Comment[zh_CN]", "Name"):
                if not values.get(key):
                    raise Failure(f"no {key}")
            keywords = values["Keywords"].split(";") + values.get("Keywords[zh_CN]", "").split(";")
            if "font" not in keywords or "字体" not in keywords:
                raise Failure(f"keywords {keywords}")

        def desktop_file_validates():
            run(["desktop-file-validate", desktop_file])

        def metainfo_validates():
            run(["appstreamcli", "validate", "--no-net", "--explain", metainfo])
            # The tree as a software centre reads it: component, desktop entry and icon together.
            run(["appstreamcli", "validate-tree", "--no-net", "--explain", root])

        def metainfo_names_the_entry():
            component = ElementTree.parse(metainfo).getroot()
            launchable = component.find("launchable[@type='desktop-id']")
            if launchable is None or launchable.text != desktop_id + ".desktop":
                raise Failure("launchable does not name the desktop entry")
            if component.findtext("project_license") != "GPL-3.0-or-later":
                raise Failure(f"project_license is {component.findtext('project_license')!r}")
            for needed in ("description", "screenshots/screenshot/image", "content_rating",
                           f"releases/release[@version='{version}']"):
                if component.find(needed) is None:
                    raise Failure(f"no {needed}")

        def man_pages_render():
            for page, words in zip(man_pages, ("show the installed fonts", "显示已安装的字体")):
                with gzip.open(page, "rt", encoding="utf-8") as text:
                    source = text.read()
                if f"quillory {version}" not in source or words not in source:
                    raise Failure(f"{page[len(destdir):]} without the version or {words!r}")
                done = run(["preconv"], input=source)
                done = run(["groff", "-man", "-ww", "-Tutf8", "-z"], input=done.stdout)
                if done.stderr:
                    raise Failure(f"groff warns on {page[len(destdir):]}: {done.stderr}")
                for option in (r"\-\-help", r"\-\-version", "QT_QPA_PLATFORM"):
                    if not re.search(re.escape(option), source):
                        raise Failure(f"{page[len(destdir):]} does not mention {option}")

        check("expected files installed", files_exist)
        check("icon sizes", icons_sized)
        check("desktop entry validates", desktop_file_validates)
        check("desktop entry content", entry_content)
        check("Exec resolves to the installed binary", exec_resolves)
        check("the entry opens font files", opens_font_files)
        check("Icon resolves to installed icons", icon_resolves)
        check("AppStream validates", metainfo_validates)
        check("AppStream names the desktop entry", metainfo_names_the_entry)
        check("man pages render", man_pages_render)

        # The .deb: the same tree, with the run-time needs the binary does not link.
        def deb_package():
            if not shutil.which("dpkg-shlibdeps"):
                print("SKIP .deb: needs dpkg-shlibdeps (dpkg-dev)")
                return
            out = os.path.join(destdir, "deb")
            run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
            debs = [os.path.join(out, f) for f in os.listdir(out) if f.endswith(".deb")]
            if len(debs) != 1 or not os.path.basename(debs[0]).startswith(f"quillory_{version}-"):
                raise Failure(f"packages made: {debs}")
            depends = run(["dpkg-deb", "-f", debs[0], "Depends"]).stdout
            for needed in ("libqt6widgets6", "libfontconfig1", "qt6-translations-l10n", "fonts-arphic-uming"):
                if needed not in depends:
                    raise Failure(f"Depends lacks {needed}: {depends}")
            listed = run(["dpkg-deb", "-c", debs[0]]).stdout
            for path in expected:
                if "." + path[len(destdir):] not in listed:
                    raise Failure(f"{path[len(destdir):]} not in the package")
            if not shutil.which("lintian"):
                raise Failure("no lintian (./dev.sh test installs it)")
            done = subprocess.run(["lintian", "--fail-on", "error,warning", debs[0]], capture_output=True,
                                  text=True, timeout=600)
            said = [line for line in done.stdout.splitlines() if line.startswith(("E:", "W:"))]
            if done.returncode != 0 or said:
                raise Failure(f"lintian exited {done.returncode}: {said or done.stdout + done.stderr}")

        check(".deb package", deb_package)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
