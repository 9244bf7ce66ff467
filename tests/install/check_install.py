"""`cmake --install` into a temporary DESTDIR, then the installed tree as a desktop and a
software centre read it: the files are there, the desktop entry and the AppStream data
validate, the entry's Exec and Icon resolve to installed files, its MIME types are the
desktop's own names, the man pages (English and simplified Chinese) render; GLib itself,
over the staged tree, offers the entry for font files, launches it, and `xdg-open` on a
GNOME-like desktop hands it a font file once it is the default; the .deb made from the same
build passes lintian with no error and no warning.

Usage: check_install.py <build folder> <desktop id> <version> <icon size>...
Exits non-zero when a check fails.
"""

import configparser
import ctypes
import gzip
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

PREFIX = "/usr"
MIME_DATABASE = "/usr/share/mime"  # shared-mime-info, as the desktop has it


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


class GlibDesktop:
    """A desktop of the test's own over the staged tree, as GLib reads one: the staged share
    folder first, then the system's (for the MIME database); the user's folders private and
    empty but for what the test writes; the staged binary on PATH, on Qt's offscreen
    platform when GLib starts it, telling on stderr once its window is painted."""

    WAIT = 60.0  # generous, ended early by what it waits for: a loaded machine may be slow

    def __init__(self, workdir, root, desktop_id):
        self.binary = os.path.realpath(os.path.join(root, "bin", "quillory"))
        self.share = os.path.join(root, "share")
        self.entry_name = desktop_id + ".desktop"
        self.entry = os.path.join(self.share, "applications", self.entry_name)
        self.workdir = workdir
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("XDG_", "QT_", "GIO_", "DBUS_")) and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        folders = {"HOME": "home", "XDG_DATA_HOME": "data", "XDG_CONFIG_HOME": "config",
                   "XDG_CONFIG_DIRS": "config-dirs", "XDG_CACHE_HOME": "cache", "XDG_RUNTIME_DIR": "runtime"}
        for name, folder in folders.items():
            env[name] = os.path.join(workdir, folder)
            os.makedirs(env[name], mode=0o700)
        env.update(XDG_DATA_DIRS=self.share + ":/usr/share",
                   PATH=os.path.join(root, "bin") + ":/usr/bin:/bin",
                   QT_QPA_PLATFORM="offscreen", QUILLORY_PAINT_PROBE="1", LC_ALL="C.UTF-8")
        self.env = env
        self.logs = 0

    def tool(self, *command, **extra_env):
        if not shutil.which(command[0]):
            raise Failure(f"no {command[0]} (./dev.sh test installs it)")
        return run(list(command), env=dict(self.env, **extra_env))

    def registered(self, mime_type):
        """The desktop ids `gio mime` lists as registered for the type, and its default."""
        out = self.tool("gio", "mime", mime_type).stdout
        ids, default, listing = [], None, False
        for line in out.splitlines():
            if line.startswith("Default application for"):
                default = line.rpartition(":")[2].strip()
            listing = line.startswith("Registered applications") or (listing and line.startswith("\t"))
            if listing and line.startswith("\t"):
                ids.append(line.strip())
        return ids, default

    def running(self):
        """The processes of the staged binary: pid and arguments."""
        found = []
        for pid in filter(str.isdigit, os.listdir("/proc")):
            try:
                if os.readlink(f"/proc/{pid}/exe") != self.binary:
                    continue
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    found.append((int(pid), [a.decode(errors="replace") for a in cmdline.read().split(b"\0")[:-1]]))
            except OSError:  # gone, or not ours to look at
                continue
        return found

    def launches(self, command, arguments, **extra_env):
        """Runs `command`, which hands the entry to GLib and returns at once; then the staged
        binary must run with `arguments` and paint its window. Ends what it started."""
        if not shutil.which(command[0]):
            raise Failure(f"no {command[0]} (./dev.sh test installs it)")
        self.logs += 1
        log_path = os.path.join(self.workdir, f"launch-{self.logs}.log")
        # Into a file: what GLib starts inherits these, and a pipe would stay open while it runs.
        with open(log_path, "wb") as log:
            done = subprocess.run(command, env=dict(self.env, **extra_env), stdin=subprocess.DEVNULL,
                                  stdout=log, stderr=log, timeout=120)
        try:
            if done.returncode != 0:
                raise Failure(f"{' '.join(command)} exited {done.returncode}: {read(log_path)}")
            deadline = time.monotonic() + self.WAIT
            while not self.running() and time.monotonic() < deadline:
                time.sleep(0.1)
            started = self.running()
            if len(started) != 1:
                raise Failure(f"{len(started)} processes of the installed binary after {command[0]}: "
                              f"{started} {read(log_path)}")
            if started[0][1][1:] != arguments:
                raise Failure(f"started with {started[0][1][1:]}, expected {arguments}")
            while "probe ready" not in read(log_path) and self.running() and time.monotonic() < deadline:
                time.sleep(0.1)
            if "probe ready" not in read(log_path):
                raise Failure(f"the started window was never painted: {read(log_path)}")
        finally:
            self.end_started()

    def end_started(self):
        for pid, _ in self.running():
            os.kill(pid, signal.SIGTERM)
            try:
                os.waitpid(pid, 0)  # ours to reap: this process is the launched one's subreaper
            except ChildProcessError:
                pass
        deadline = time.monotonic() + self.WAIT
        while self.running() and time.monotonic() < deadline:
            time.sleep(0.1)


def read(path):
    with open(path, encoding="utf-8", errors="replace") as text:
        return text.read().strip()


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
            # Exec is a command line; TryExec is a program's name alone, which GLib looks
            # up whole (a "quillory %F" there hides the entry from every GLib desktop).
            for key, program in (("Exec", entry()["Exec"].split()[0]), ("TryExec", entry()["TryExec"])):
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

        def mime_types_known():
            # Each type as the desktop's shared-mime-info names it: one of its types, or an
            # alias of one listed too; the canonical names first.
            types = [t for t in entry().get("MimeType", "").split(";") if t]
            with open(os.path.join(MIME_DATABASE, "types"), encoding="utf-8") as listed:
                known = set(listed.read().split())
            with open(os.path.join(MIME_DATABASE, "aliases"), encoding="utf-8") as listed:
                aliases = dict(line.split() for line in listed if line.strip())
            unknown = [t for t in types if t not in known and t not in aliases]
            if unknown:
                raise Failure(f"{MIME_DATABASE} knows neither type nor alias {unknown}")
            orphans = [t for t in types if t in aliases and aliases[t] not in types]
            if orphans:
                raise Failure(f"aliases whose type is not listed: {orphans}")
            first_alias = next((i for i, t in enumerate(types) if t in aliases), len(types))
            late = [t for t in types[first_alias:] if t not in aliases]
            if late:
                raise Failure(f"canonical types after an alias: {late} in {types}")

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
        check("MimeType names types the MIME database knows, canonical first", mime_types_known)
        check("Icon resolves to installed icons", icon_resolves)
        check("AppStream validates", metainfo_validates)
        check("AppStream names the desktop entry", metainfo_names_the_entry)
        check("man pages render", man_pages_render)

        # What GLib makes of the staged tree: the tool every GNOME, Xfce, Cinnamon or
        # Budgie desktop launches files through, and what xdg-open calls on them.
        desktop = GlibDesktop(os.path.join(destdir, "desktop"), root, desktop_id)
        # What launches a process of its own hands it to this one once its parent has gone.
        ctypes.CDLL(None, use_errno=True).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER

        def glib_offers_the_entry():
            # As the .deb's trigger does on install: GLib finds types' applications in this cache.
            desktop.tool("update-desktop-database", os.path.dirname(desktop.entry))
            for mime_type in (t for t in entry().get("MimeType", "").split(";") if t):
                ids, _ = desktop.registered(mime_type)
                if desktop.entry_name not in ids:
                    raise Failure(f"gio mime {mime_type} lists {ids or 'nothing'}")

        def glib_launches_the_entry():
            desktop.launches(["gio", "launch", desktop.entry], [])

        def xdg_open_hands_it_a_font_file():
            font = os.path.join(desktop.workdir, "a font file.ttf")  # a space: one argument still
            shutil.copyfile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", font)
            desktop.tool("gio", "mime", "font/ttf", desktop.entry_name)
            _, default = desktop.registered("font/ttf")
            if default != desktop.entry_name:
                raise Failure(f"the default for font/ttf is {default!r} after setting it")
            desktop.launches(["xdg-open", font], [font], XDG_CURRENT_DESKTOP="GNOME")

        try:
            check("GLib lists the entry for its MIME types", glib_offers_the_entry)
            check("gio launch starts the installed entry", glib_launches_the_entry)
            check("xdg-open on a .ttf reaches it as the default", xdg_open_hands_it_a_font_file)
        finally:
            desktop.end_started()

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
