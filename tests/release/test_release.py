# SPDX-License-Identifier: MIT
"""The release folder as a user gets it: the documented `bash scripts/release.sh` writes
dist/; its files are checked for what they hold, against SHA256SUMS and against the
binaries the other phases tested, and a second run from a copy of the checkout
elsewhere, with fresh build trees, must give the same bytes. The Debian package is read
by dpkg-deb and lintian, then installed on this machine with apt-get by the documented
commands, used, and purged; the wheel and the add-on are installed by theirs.

Run from the top of the checkout once the linux-release build is there (the test
command's package phase): python3 -m unittest discover -s tests/release
"""

import fcntl
import functools
import glob
import hashlib
import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request
import zipfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(REPO, "build", "linux-release")
sys.path.insert(0, os.path.join(REPO, "tests", "install"))
import test_install as install  # noqa: E402  (as a module: its test case is not this file's)

MULTIARCH, documented_block, run = install.MULTIARCH, install.documented_block, install.run

# Every run of this test on the machine installs the same package: one at a time.
INSTALL_LOCK = "/run/lock/torvik-package-test.lock"
INSTALL_LOCK_WAIT = 1800
MODULE_FOLDER = f"/usr/lib/{MULTIARCH}/torvik"
# What each archive carries of the licences: ours, and the notices of what it holds.
LICENCE_FILES = ("LICENSE", "THIRD-PARTY-NOTICES")


def project_version():
    with open(os.path.join(REPO, "CMakeLists.txt"), encoding="utf-8") as f:
        return re.search(r"^project\(Torvik VERSION ([0-9.]+)", f.read(), re.MULTILINE).group(1)


VERSION = project_version()
DEB = f"torvik_{VERSION}_amd64.deb"
RELEASE = [DEB, f"torvik-{VERSION}-py3-none-linux_x86_64.whl", f"torvik-{VERSION}-py3-none-win_amd64.whl",
           f"torvik_blender-{VERSION}.zip", f"torvik-web-{VERSION}.zip", f"torvik-{VERSION}-windows-x64.zip"]


def native_files(column):
    with open(os.path.join(REPO, "scripts", "native-files.txt"), encoding="utf-8") as f:
        lines = [line.split("#")[0].split() for line in f]
    return [fields[column] for fields in lines if fields and fields[column] != "-"]  # "-": not built there


def loaded_sections(file, objdump="objdump"):
    """The contents of every section that is loaded, but the build id (a hash over the
    whole file, debug information included): what a program runs, whatever was
    stripped."""
    headers = run([objdump, "-h", file]).splitlines()
    names = [headers[k - 1].split()[1] for k in range(1, len(headers)) if "ALLOC" in headers[k]]
    return {name: run([objdump, "-s", "-j", name, file]).split("\n", 3)[-1]
            for name in names if name != ".note.gnu.build-id"}


# The release scripts' own environment, less what would send their files elsewhere.
RELEASE_ENVIRONMENT = {k: v for k, v in os.environ.items() if k not in ("TORVIK_DIST", "TORVIK_PACKAGE_BUILD")}


def other_user_settings():
    """A time zone, a umask and a locale, each unlike the first release run's (this
    process's): Tokyo, 077 and a comma locale where that run has none of them."""
    zone = "America/New_York" if time.localtime().tm_gmtoff == 9 * 3600 else "Asia/Tokyo"
    mask = os.umask(0)
    os.umask(mask)
    point = run(["locale", "decimal_point"], env=RELEASE_ENVIRONMENT).strip()
    return zone, 0o022 if mask == 0o077 else 0o077, "C.UTF-8" if point == "," else "de_DE.UTF-8"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves a folder without a line per request."""

    def log_message(self, *args):
        pass


def setUpModule():
    global OUTPUT, DIST
    block = documented_block("release")
    assert block == ["bash scripts/release.sh"], block
    OUTPUT = run(["bash", "-c", block[0]], cwd=REPO, env=RELEASE_ENVIRONMENT).splitlines()
    DIST = os.path.join(REPO, "dist")


class ReleaseFolderTest(unittest.TestCase):
    def test_sha256sums_names_each_file_of_the_release_and_holds_its_hash(self):
        self.assertEqual(OUTPUT, [f"dist/{name}" for name in RELEASE] + ["dist/SHA256SUMS"])
        with open(os.path.join(DIST, "SHA256SUMS"), encoding="ascii") as f:
            sums = [line.split("  ") for line in f.read().splitlines()]
        self.assertEqual([name for _, name in sums], sorted(RELEASE))
        for digest, name in sums:
            with open(os.path.join(DIST, name), "rb") as f:
                self.assertEqual(hashlib.sha256(f.read()).hexdigest(), digest, name)

    def test_a_second_run_elsewhere_from_fresh_build_trees_gives_the_same_bytes(self):
        elsewhere = tempfile.mkdtemp(prefix="torvik-release-again-")
        self.addCleanup(shutil.rmtree, elsewhere)
        # The checkout's commit, with the files as they are here, in another folder.
        checkout = os.path.join(elsewhere, "checkout")
        run(["git", "clone", "--quiet", "--no-checkout", REPO, checkout])
        run(["git", "-C", checkout, "checkout", "--quiet", run(["git", "-C", REPO, "rev-parse", "HEAD"]).strip()])
        listed = run(["git", "-C", REPO, "ls-files", "-z", "--cached", "--others", "--exclude-standard"])
        for name in filter(None, listed.split("\0")):
            source, copy = os.path.join(REPO, name), os.path.join(checkout, name)
            if os.path.lexists(source):
                os.makedirs(os.path.dirname(copy), exist_ok=True)
                shutil.copy2(source, copy, follow_symlinks=False)
            elif os.path.lexists(copy):
                os.remove(copy)
        # By another user's settings too: a time zone, a umask and a decimal separator
        # each other than the first run's, none of which may reach a file.
        zone, mask, numeric = other_user_settings()
        environment = dict(RELEASE_ENVIRONMENT, TZ=zone, LANG=numeric, LC_ALL=numeric)
        again = run(["bash", "-c", f"umask {mask:03o} && exec bash scripts/release.sh"], cwd=checkout,
                    env=environment).splitlines()
        self.assertEqual(again[-1], "dist/SHA256SUMS")
        for name in RELEASE + ["SHA256SUMS"]:
            with open(os.path.join(DIST, name), "rb") as first, \
                    open(os.path.join(checkout, "dist", name), "rb") as second:
                self.assertTrue(first.read() == second.read(),
                                f"{name} differs from run to run (the second in TZ={zone}, umask {mask:03o}, "
                                f"LC_ALL={numeric})")

    def test_the_released_binaries_hold_the_code_the_tests_ran(self):
        unpacked = tempfile.mkdtemp(prefix="torvik-release-deb-")
        self.addCleanup(shutil.rmtree, unpacked)
        run(["dpkg-deb", "-x", os.path.join(DIST, DEB), unpacked])
        pairs = [(os.path.join(unpacked, "usr", "bin", "torvik"), os.path.join(BUILD, "torvik"), "objdump")]
        pairs += [(os.path.join(unpacked, MODULE_FOLDER[1:], name), os.path.join(BUILD, name), "objdump")
                  for name in native_files(1)]
        tested_windows = os.path.join(REPO, "build", "windows-release")
        if os.path.exists(os.path.join(tested_windows, "Torvik.kvp")):
            with zipfile.ZipFile(os.path.join(DIST, f"torvik-{VERSION}-windows-x64.zip")) as archive:
                archive.extractall(unpacked)
            pairs += [(os.path.join(unpacked, f"torvik-{VERSION}-windows-x64", name), os.path.join(tested_windows, name),
                       "x86_64-w64-mingw32-objdump") for name in native_files(2)]
        for released, tested, objdump in pairs:
            with self.subTest(released=os.path.relpath(released, unpacked)):
                self.assertEqual(loaded_sections(released, objdump), loaded_sections(tested, objdump))

    def test_the_windows_zip_holds_the_native_files_the_headers_and_a_text_for_host_developers(self):
        top = f"torvik-{VERSION}-windows-x64/"
        with zipfile.ZipFile(os.path.join(DIST, f"torvik-{VERSION}-windows-x64.zip")) as archive:
            files = {name[len(top):]: archive.read(name) for name in archive.namelist() if not name.endswith("/")}
            self.assertTrue(all(name.startswith(top) for name in archive.namelist()))
        headers = {f"include/torvik/{os.path.basename(p)}": p for p in glob.glob(os.path.join(REPO, "include/torvik/*.h"))}
        self.assertEqual(set(files), set(native_files(2)) | set(headers) |
                         {"torvik_mesh.def", "torvik_host.def", "torvik_parts.def", "README.txt", *LICENCE_FILES})
        for name in LICENCE_FILES:
            with open(os.path.join(REPO, name), "rb") as f:
                self.assertEqual(files[name], f.read(), name)
        for name, path in headers.items():
            with open(path, "rb") as f:
                self.assertEqual(files[name], f.read(), name)
        # The wheel for Windows carries the same native files.
        with zipfile.ZipFile(os.path.join(DIST, f"torvik-{VERSION}-py3-none-win_amd64.whl")) as wheel:
            for name in native_files(2):
                self.assertEqual(files[name], wheel.read(f"torvik/modules/windows-x86_64/{name}"), name)
                self.assertEqual(files[name][:2], b"MZ", name)
        text = files["README.txt"].decode("ascii")
        for words in (f"Torvik {VERSION} for Windows x64", "PluginNameKV7", "PluginExecKV7",
                      "lib /def:torvik_mesh.def", "TORVIK_MESH_BUFFER_SIZE"):
            self.assertIn(words, text)

    def test_the_page_zip_is_a_static_site_that_serves_every_file_it_names(self):
        site = tempfile.mkdtemp(prefix="torvik-release-site-")
        self.addCleanup(shutil.rmtree, site)
        with zipfile.ZipFile(os.path.join(DIST, f"torvik-web-{VERSION}.zip")) as archive:
            self.assertTrue(all(name.startswith(f"torvik-web-{VERSION}/") for name in archive.namelist()))
            archive.extractall(site)
        root = os.path.join(site, f"torvik-web-{VERSION}")
        served = sorted(os.path.relpath(p, root) for p in glob.glob(os.path.join(root, "**"), recursive=True)
                        if os.path.isfile(p))
        for name in LICENCE_FILES:
            with open(os.path.join(root, name), "rb") as a, open(os.path.join(REPO, name), "rb") as b:
                self.assertTrue(a.read() == b.read(), name)
        # The site as the web phase built it, and the licence files beside it.
        served = [name for name in served if name not in LICENCE_FILES]
        # The site the browser tests of the web phase ran on, when that phase built one.
        tested = os.path.join(REPO, "build", "web")
        if os.path.isdir(tested):
            self.assertEqual(served, sorted(os.path.relpath(p, tested) for p in glob.glob(
                os.path.join(tested, "**"), recursive=True) if os.path.isfile(p)))
            for name in served:
                with open(os.path.join(root, name), "rb") as a, open(os.path.join(tested, name), "rb") as b:
                    self.assertTrue(a.read() == b.read(), name)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=root))
        threading.Thread(target=server.serve_forever, daemon=True).start()
        self.addCleanup(server.server_close)
        self.addCleanup(server.shutdown)
        base = f"http://127.0.0.1:{server.server_address[1]}/"
        with urllib.request.urlopen(base, timeout=10) as response:
            index = response.read().decode("utf-8")
        # Every file the page and its import map name, relative to the page.
        named = set(re.findall(r'(?:src|href)="([^":]+)"', index)) | set(re.findall(r'"\./([^"]+[^/])"', index))
        self.assertIn("main.js", named)
        for name in sorted(named):
            with self.subTest(name=name), urllib.request.urlopen(base + name, timeout=10) as response:
                with open(os.path.join(root, name), "rb") as f:
                    self.assertEqual(response.read(), f.read())
        self.assertIn("torvik_web.wasm", served)

    def test_the_documented_commands_install_the_wheel_and_the_add_on(self):
        home = tempfile.mkdtemp(prefix="torvik-release-home-")
        self.addCleanup(shutil.rmtree, home)
        environment = {k: v for k, v in os.environ.items() if not k.startswith(("PIP_", "PYTHON", "BLENDER_"))}
        environment.update(HOME=home, PIP_CONFIG_FILE=os.devnull, BLENDER_USER_CONFIG=f"{home}/blender/config",
                           BLENDER_USER_SCRIPTS=f"{home}/blender/scripts",
                           BLENDER_USER_DATAFILES=f"{home}/blender/datafiles")
        wheel = documented_block("wheel-install")
        self.assertEqual(wheel[1], '"$HOME/torvik-env/bin/pip" install --no-index '
                         f"dist/torvik-{VERSION}-py3-none-linux_x86_64.whl")
        shown = run(["bash", "-euo", "pipefail", "-c", "\n".join(wheel)], cwd=REPO, env=environment)
        self.assertEqual(shown.splitlines()[-1], "Header(closed_profile=False, row_count=129, column_count=9)")
        where = run([f"{home}/torvik-env/bin/python", "-c", "import torvik; print(torvik.Module().path)"],
                    cwd=home, env=environment).strip()
        self.assertTrue(where.startswith(f"{home}/torvik-env/lib/"), where)

        add_on = documented_block("add-on-install")
        self.assertEqual(add_on, ["blender -b --python-expr \"import bpy; bpy.ops.preferences.addon_install("
                                  f"filepath='dist/torvik_blender-{VERSION}.zip'); bpy.ops.preferences.addon_enable("
                                  "module='torvik_blender'); bpy.ops.wm.save_userpref()\""])
        run(["bash", "-euo", "pipefail", "-c", "\n".join(add_on)], cwd=REPO, env=environment)
        # A later Blender has it enabled from the saved preferences, and adds a shape.
        probe = ("import bpy, json, addon_utils\n"
                 "enabled = addon_utils.check('torvik_blender')[1]\n"
                 "before = set(bpy.data.objects.keys())\n"
                 "bpy.ops.mesh.torvik_add(type='HELICAL_RING', count=16)\n"
                 "added = [o for o in bpy.data.objects if o.name not in before]\n"
                 "print('PROBE', json.dumps([enabled, [(o.type, o['torvik_count']) for o in added]]))\n")
        shown = run(["blender", "-b", "--python-exit-code", "1", "--python-expr", probe], cwd=home, env=environment)
        report = json.loads(shown.split("PROBE ", 1)[1].splitlines()[0])
        self.assertEqual(report, [True, [["MESH", 16]]])


class DebianPackageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.deb = os.path.join(DIST, DEB)
        listing = run(["dpkg-deb", "--contents", cls.deb]).splitlines()
        cls.entries = {}  # path without "./" -> (mode, owner)
        for line in listing:
            mode, owner, _size, _date, _time, path = line.split(None, 5)
            cls.entries[path[1:].rstrip("/") or "/"] = (mode, owner)
        cls.files = sorted(path for path, (mode, _) in cls.entries.items() if not mode.startswith("d"))

    def test_its_control_fields_and_its_files(self):
        fields = run(["dpkg-deb", "--field", self.deb]).lower()
        self.assertNotIn("://", fields)
        self.assertNotIn("homepage:", fields)
        control = run(["dpkg-deb", "--field", self.deb, "Package", "Version", "Architecture"]).splitlines()
        self.assertEqual(control, ["Package: torvik", f"Version: {VERSION}", "Architecture: amd64"])
        depends = run(["dpkg-deb", "--field", self.deb, "Depends"])
        for dependency in ("libc6", "libstdc++6", "libpng16-16", "zlib1g", "python3:any"):
            self.assertIn(dependency, depends)
        # What cmake --install puts under /usr, the man page compressed, and the copyright
        # and changelog Debian asks for.
        installed = tempfile.mkdtemp(prefix="torvik-release-usr-")
        self.addCleanup(shutil.rmtree, installed)
        run(["cmake", "--install", os.path.join(REPO, "build", "package", "linux-host"), "--prefix", "/usr"],
            env=dict(os.environ, DESTDIR=installed))
        expected = {"/" + os.path.relpath(p, installed) for p in glob.glob(f"{installed}/**", recursive=True)
                    if not os.path.isdir(p)}
        expected = {p + ".gz" if p.endswith("/man1/torvik.1") else p for p in expected}
        expected |= {"/usr/share/doc/torvik/copyright", "/usr/share/doc/torvik/changelog.gz"}
        self.assertEqual(set(self.files), expected)
        for path, (mode, owner) in self.entries.items():
            wanted = "drwxr-xr-x" if mode.startswith("d") else "-rwxr-xr-x" if path == "/usr/bin/torvik" else "-rw-r--r--"
            self.assertEqual((mode, owner), (wanted, "root/root"), path)
        # The copyright file names MIT for the project and the GPL for the command line, and why.
        unpacked = tempfile.mkdtemp(prefix="torvik-release-copyright-")
        self.addCleanup(shutil.rmtree, unpacked)
        run(["dpkg-deb", "-x", self.deb, unpacked])
        with open(os.path.join(unpacked, "usr/share/doc/torvik/copyright"), encoding="utf-8") as f:
            copyright_text = f.read()
        self.assertTrue(copyright_text.startswith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
        stanzas = {m.group(1): m.group(2) for m in re.finditer(r"^Files: (\S+)\n(?:.*\n)*?License: (.+)$", copyright_text,
                                                               re.MULTILINE)}
        self.assertEqual(stanzas["*"], "MIT")
        self.assertEqual(stanzas["usr/bin/torvik"], "GPL-3+")
        self.assertIn("Polygon_mesh_processing", copyright_text)
        for reference in ("/usr/share/common-licenses/GPL-3", "/usr/share/common-licenses/LGPL-3"):
            self.assertIn(reference, copyright_text)
        scripts = run(["dpkg-deb", "--info", self.deb])
        self.assertRegex(scripts, r"\*  postinst ")
        self.assertRegex(scripts, r"\*  prerm ")

    def test_lintian_reports_no_error_or_warning_and_only_the_tags_we_keep(self):
        done = subprocess.run(["lintian", "--display-info", "--display-experimental", "--pedantic", self.deb],
                              capture_output=True, text=True)
        tags = re.findall(r"^([EWIPX]): torvik: (\S+)", done.stdout, re.MULTILINE)
        self.assertEqual([tag for tag in tags if tag[0] in "EW"], [], done.stdout)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        # The tags kept on purpose, each with its reason: a tag at the start of a line.
        with open(os.path.join(REPO, "packaging", "debian", "lintian-kept-tags"), encoding="utf-8") as f:
            kept = [line.split()[0] for line in f if line.strip() and not line[0].isspace() and line[0] != "#"]
        self.assertEqual(sorted({name for _, name in tags}), sorted(kept), done.stdout)

    def test_apt_installs_it_it_works_from_path_and_purge_leaves_no_file_of_it(self):
        if os.geteuid() != 0:
            self.skipTest("installing a package on this machine takes root")
        self.hold_install_lock()
        status = subprocess.run(["dpkg-query", "--show", "--showformat=${db:Status-Status}", "torvik"],
                                capture_output=True, text=True).stdout
        if status not in ("", "not-installed"):
            self.skipTest(f"a torvik package is on this machine ({status}); the test would replace it")
        there = [path for path in self.files if os.path.lexists(path)]
        if there:
            self.skipTest(f"files of the package are on this machine already ({there[0]}, ...)")
        folders_before = {path for path, (mode, _) in self.entries.items() if mode.startswith("d") and os.path.isdir(path)}
        self.addCleanup(self.purge)
        # A stop of the test run purges too: the cleanups run on SystemExit.
        previous = signal.signal(signal.SIGTERM, lambda *_: sys.exit("stopped"))
        self.addCleanup(signal.signal, signal.SIGTERM, previous)

        lines = documented_block("deb")
        self.assertEqual(len(lines), 5, lines)
        self.assertEqual(lines[0], f"apt-get install ./dist/{DEB}")
        work = tempfile.mkdtemp(prefix="torvik-release-apt-")
        self.addCleanup(shutil.rmtree, work)
        environment = {k: v for k, v in os.environ.items() if not k.startswith(("PYTHON", "PKG_CONFIG", "CMAKE_"))}
        environment.update(DEBIAN_FRONTEND="noninteractive", APT_CONFIG=self.apt_config(work), LC_ALL="C.UTF-8",
                           PATH="/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin")
        shell = lambda line, cwd=work: run(["bash", "-euo", "pipefail", "-c", line], cwd=cwd, env=environment,
                                           input="y\n")

        shell(lines[0], cwd=REPO)
        self.assertEqual(run(["dpkg-query", "--show", "--showformat=${db:Status-Status}", "torvik"]), "installed")
        self.assertEqual(shutil.which("torvik", path=environment["PATH"]), "/usr/bin/torvik")
        shown = shell(lines[1])
        self.assertIn("closed (Euler characteristic 0)", shown)
        # The tested build's torvik writes the same file.
        run([os.path.join(BUILD, "torvik"), os.path.join(REPO, "examples", "type-4-helical-ring.ini"),
             "-o", os.path.join(work, "tested.stl")])
        with open(os.path.join(work, "ring.stl"), "rb") as a, open(os.path.join(work, "tested.stl"), "rb") as b:
            self.assertTrue(a.read() == b.read())
        self.assertIn(f"module    {MODULE_FOLDER}/Torvik.kvp\n", shell("torvik --info"))
        page = shell(lines[2])
        self.assertRegex(page, r"^TORVIK\(1\) +User Commands +TORVIK\(1\)")
        self.assertIn("--module PATH", page)
        self.assertEqual(shell(lines[3]), "Header(closed_profile=False, row_count=129, column_count=9)\n")
        where = json.loads(shell("python3 -c 'import json, torvik; print(json.dumps([torvik.__file__, torvik.Module().path]))'"))
        self.assertEqual(where, ["/usr/lib/python3/dist-packages/torvik/__init__.py", f"{MODULE_FOLDER}/Torvik.kvp"])
        # bash-completion loads the completion by the command's name (its loader answers
        # 124, "complete again", when it has).
        self.assertEqual(run(["bash", "-c", "source /usr/share/bash-completion/bash_completion; "
                              "_completion_loader torvik; complete -p torvik"], env=environment),
                         "complete -F _torvik torvik\n")
        # The system's pkg-config and CMake find the package with no path given.
        self.assertEqual(shell("pkg-config --variable=module torvik"), f"{MODULE_FOLDER}/Torvik.kvp\n")
        shell("cmake -S /usr/share/doc/torvik/examples/c-host -B c-host > /dev/null && cmake --build c-host > /dev/null"
              f" && c-host/torvik-c-host {REPO}/examples/type-4-helical-ring.ini c-host.stl > /dev/null")
        with open(os.path.join(work, "c-host.stl"), "rb") as a, open(os.path.join(work, "tested.stl"), "rb") as b:
            self.assertTrue(a.read() == b.read())

        shell(lines[4])
        status = subprocess.run(["dpkg-query", "--show", "--showformat=${db:Status-Status}", "torvik"],
                                capture_output=True, text=True).stdout
        self.assertIn(status, ("", "not-installed"))
        self.assertEqual([path for path in self.files if os.path.lexists(path)], [])
        folders_after = {path for path, (mode, _) in self.entries.items() if mode.startswith("d") and os.path.isdir(path)}
        self.assertEqual(folders_after, folders_before)

    def hold_install_lock(self):
        """Holds INSTALL_LOCK until the test's cleanups are done, then removes it. A run
        that got the lock on a file the holder had removed already tries again, so that
        removing it never lets two runs in."""
        deadline = time.monotonic() + INSTALL_LOCK_WAIT
        while True:
            lock = open(INSTALL_LOCK, "a")
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except BlockingIOError:
                lock.close()
                if time.monotonic() > deadline:
                    self.fail(f"another run held {INSTALL_LOCK} for {INSTALL_LOCK_WAIT} s")
                time.sleep(2)
                continue
            try:
                current = os.stat(INSTALL_LOCK).st_ino == os.fstat(lock.fileno()).st_ino
            except FileNotFoundError:
                current = False
            if current:
                break
            lock.close()
        self.addCleanup(lock.close)
        self.addCleanup(os.remove, INSTALL_LOCK)

    @staticmethod
    def apt_config(folder):
        """apt waits for another package manager's lock instead of failing at once."""
        path = os.path.join(folder, "apt.conf")
        with open(path, "w", encoding="ascii") as f:
            f.write('DPkg::Lock::Timeout "300";\n')
        return path

    @staticmethod
    def purge():
        status = subprocess.run(["dpkg-query", "--show", "--showformat=${db:Status-Status}", "torvik"],
                                capture_output=True, text=True).stdout
        if status not in ("", "not-installed"):
            subprocess.run(["apt-get", "-o", "DPkg::Lock::Timeout=300", "purge", "-y", "-q", "torvik"], capture_output=True,
                           env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


if __name__ == "__main__":
    unittest.main()
