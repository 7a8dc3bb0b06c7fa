# SPDX-License-Identifier: MIT
"""The package through the built Linux module, loaded as any host loads it."""

import ctypes
from decimal import Decimal
import enum
import json
from fractions import Fraction
import math
from pathlib import Path
import os
import random
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import textwrap
import threading
import unittest
from unittest import mock

from support import BUILD, MODULE_PATH, REPO

import torvik

GRIDS = ((1, 129, 9), (0, 65, 17))  # AspectRate, rows, columns


def np_bool_like():
    """A flag-like object that is neither bool nor int, as numpy's bool_ is."""
    class Flag:
        def __bool__(self):
            return True

        def __index__(self):
            return 1

    return Flag()


def write_settings(folder, name, text):
    path = os.path.join(folder, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(textwrap.dedent(text))
    return path


class ModuleTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.module = torvik.Module(MODULE_PATH)

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="torvik-test-")
        self.addCleanup(shutil.rmtree, self.folder)

    def test_loads_once_per_file_and_answers_its_name(self):
        self.assertEqual(self.module.name, "Torvik,6")
        # Another spelling of the same file is the same loaded copy.
        other = os.path.join(BUILD, ".", "Torvik.kvp")
        self.assertIs(torvik.Module(other), self.module)

    def test_every_type_in_both_grids_reads_as_a_settings_file_would(self):
        # build() must send exactly what a hand-written file of the same settings says.
        for identifier, value, _name in torvik.TYPES:
            for aspect_rate, rows, columns in GRIDS:
                for crystal in (False, True):
                    with self.subTest(type=identifier, aspect_rate=aspect_rate, crystal=crystal):
                        self.assertEqual(getattr(torvik, identifier), value)
                        grid = self.module.build(
                            aspect_rate=aspect_rate, type=value, count=8, depth=31.25,
                            crystal=crystal, big_hole=True)
                        self.assertEqual(grid.header, torvik.Header(value > 2, rows, columns))
                        self.assertEqual(len(grid.points), rows * columns)
                        path = write_settings(self.folder, "shape.ini", f"""\
                            [Setup]
                            AspectRate={aspect_rate}
                            Type={value}
                            Count=8
                            Depth=31.25
                            Crystal={int(crystal)}
                            BigHole=1
                            """)
                        self.assertEqual(self.module.build_from_file(path), grid)
                        measures = torvik.measure(torvik.grid_to_mesh(grid))
                        self.assertTrue(measures.closed)
                        self.assertGreater(measures.volume, 0)

    def test_depth_reaches_the_module_exactly(self):
        # Row 0 lies on the X axis (y is 0) and holds the spur disc's root radius,
        # 0.9921875 - Depth / 127, as its smallest positive x.
        for depth in (20.5, 0.1, 1 / 3, 12.345678901234, 1e-5, 0.0, 100.0):
            with self.subTest(depth=depth):
                grid = self.module.build(type=torvik.SPUR_DISC, count=8, depth=depth)
                smallest = min(x for x, _y, _z in grid.rows()[0] if x > 0)
                self.assertEqual(smallest, 0.9921875 - depth / 127.0)

    def test_big_hole_is_sent_on_every_call(self):
        small = self.module.build(type=torvik.SPUR_RING, count=16, big_hole=False)
        large = self.module.build(type=torvik.SPUR_RING, count=16, big_hole=True)
        self.assertNotEqual(small, large)
        # A file without BigHole would keep the last call's value; build() never lets it.
        for big_hole, expected in ((False, small), (True, large), (True, large), (False, small)):
            with self.subTest(big_hole=big_hole):
                self.assertEqual(self.module.build(type=torvik.SPUR_RING, count=16, big_hole=big_hole), expected)
        path = write_settings(self.folder, "no-bore-key.ini", "[Setup]\nAspectRate=1\nType=3\nCount=16\n")
        self.module.build(type=torvik.SPUR_RING, count=16, big_hole=True)
        self.assertEqual(self.module.build_from_file(path), large)

    def test_settings_file_is_private_and_gone_after_the_call(self):
        # In memory where the platform has that, else a temporary file of the user's alone.
        for in_memory in (True, False):
            with self.subTest(in_memory=in_memory):
                seen = []
                real_build_from_file = torvik.Module.build_from_file

                def spy(module, path):
                    seen.append((path, os.stat(path).st_mode & 0o777, Path(path).read_text()))
                    return real_build_from_file(module, path)

                previous = tempfile.tempdir
                tempfile.tempdir = self.folder
                torvik.Module.build_from_file = spy
                try:
                    with mock.patch.object(torvik.module, "_settings_in_memory", lambda: in_memory):
                        self.module.build(type=torvik.HELICAL_RING, count=9, depth=-3, crystal=True, big_hole=False)
                finally:
                    torvik.Module.build_from_file = real_build_from_file
                    tempfile.tempdir = previous
                self.assertEqual(os.listdir(self.folder), [])
                [(path, mode, text)] = seen
                self.assertFalse(os.path.exists(path))
                if in_memory:
                    self.assertRegex(path, r"^/proc/self/fd/\d+$")
                else:
                    self.assertEqual(os.path.dirname(path), self.folder)
                    self.assertEqual(mode, 0o600)
                self.assertEqual(
                    text, "[Setup]\nAspectRate=1\nType=4\nCount=9\nDepth=-3e0\nCrystal=1\nBigHole=0\n")

    def test_paths_outside_ascii_and_the_basic_plane(self):
        folder = os.path.join(self.folder, "Zähne \u6b6f\u8eca \U0001d11e")
        os.mkdir(folder)
        path = write_settings(folder, "wheel.ini", "[Setup]\nAspectRate=1\nCount=8\n")
        self.assertEqual(self.module.build_from_file(path), self.module.build(count=8, big_hole=False))

    def test_calls_from_many_threads_do_not_overlap(self):
        # Each thread has its own shape; calls that overlapped would mix the module's one
        # settings record between them. Files written up front keep the calls close.
        shapes = [(aspect_rate, type_value) for aspect_rate in (0, 1) for type_value in range(8)]
        paths, expected = [], []
        for aspect_rate, type_value in shapes:
            path = write_settings(self.folder, f"shape-{aspect_rate}-{type_value}.ini",
                                  f"[Setup]\nAspectRate={aspect_rate}\nType={type_value}\nCount=8\nBigHole={type_value % 2}\n")
            paths.append(path)
            expected.append(self.module.build_from_file(path))
        failures = []

        def work(k):
            for _ in range(100):
                if self.module.build_from_file(paths[k]) != expected[k]:
                    failures.append(shapes[k])

        threads = [threading.Thread(target=work, args=(k,)) for k in range(len(shapes))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(failures, [])

    def test_rows_and_flat_views_of_the_grid(self):
        grid = self.module.build(aspect_rate=0, type=torvik.TOOTHED_WIRE, count=4)
        rows = grid.rows()
        self.assertEqual((len(rows), len(rows[0])), (65, 17))
        self.assertEqual(rows[3][5], grid.points[3 * 17 + 5])
        flat = grid.flat()
        self.assertEqual(len(flat), 65 * 17 * 3)
        self.assertEqual(tuple(flat[3 * 40 : 3 * 40 + 3]), grid.points[40])

    def test_bad_arguments(self):
        # Every setting with a value of the wrong type (TypeError) and of the right type
        # out of the file's range (ValueError), as build() documents: no other exception,
        # no module call, no settings file left behind.
        class Text(str):
            pass

        huge, tiny = 10**400, -(10**400)
        longest = 10**5000  # past the digits Python prints of an int
        wrong_types = ["8", b"8", None, 8.0, 1j, [8], Text("8")]
        cases = []
        for name in ("aspect_rate", "type", "count"):
            cases += [(name, value, TypeError, f"{name} must be an int") for value in wrong_types + [True, False]]
            cases += [(name, value, ValueError, f"{name} must lie between -2147483648 and 2147483647")
                      for value in (2**31, -(2**31) - 1, huge, tiny, longest)]
        cases += [("depth", value, TypeError, "depth must be a number")
                  for value in ["20", b"20", None, 20j, [20], True, Fraction(41, 2), Decimal("20.5")]]
        cases += [("depth", value, ValueError, "depth must be a finite number")
                  for value in (math.nan, -math.nan, math.inf, -math.inf, 2**1024, huge, tiny, longest, -longest)]
        for name in ("crystal", "big_hole"):
            cases += [(name, value, TypeError, f"{name} must be a bool")
                      for value in ["1", None, 1.0, 0.0, 2, -1, huge, longest, [True], np_bool_like()]]
        previous = tempfile.tempdir
        tempfile.tempdir = self.folder  # where a settings file would be written
        self.addCleanup(setattr, tempfile, "tempdir", previous)
        for name, value, error, words in cases:
            shown = (f"int of {value.bit_length()} bits" if type(value) is int
                     else f"{type(value).__name__} {value!r}")
            with self.subTest(setting=name, value=shown):
                with self.assertRaises(error) as caught:
                    self.module.build(**{name: value})
                self.assertIs(type(caught.exception), error)
                self.assertIn(words, str(caught.exception))
                self.assertLess(len(str(caught.exception)), 200)
                self.assertEqual(os.listdir(self.folder), [])
        # Huge numbers are named by their size, not printed digit by digit.
        with self.assertRaisesRegex(ValueError, r"depth must be a finite number .* not an int of about 1e400$"):
            self.module.build(depth=huge)
        with self.assertRaisesRegex(ValueError, r"not an int of about -1e5000$"):
            self.module.build(count=-longest)
        for arguments in ((1,), ()):
            with self.subTest(arguments=arguments):
                with self.assertRaises(TypeError):  # settings are keywords only, and known ones
                    self.module.build(*arguments, teeth=8)
        with self.assertRaises(TypeError):
            self.module.build_from_file(b"/tmp/x.ini")
        missing = os.path.join(self.folder, "missing.ini")
        with self.assertRaisesRegex(FileNotFoundError, "the settings file .*missing.ini does not exist"):
            self.module.build_from_file(missing)

    def test_values_are_written_as_plain_numbers(self):
        # A subclass of int or float is taken by its value: its own str(), format() and
        # repr() never reach the file, where they could write another key.
        class Sneaky(int):
            def __str__(self):
                return "8\nType=5"

            __repr__ = __str__

            def __format__(self, format_spec):
                return "8\nType=5"

        class SneakyFloat(float):
            def __repr__(self):
                return "1\nBigHole=0"

            __str__ = __repr__

            def __float__(self):
                return 99.0

        class Shape(enum.IntEnum):
            RING = 3

        text = torvik.settings_text(Sneaky(1), Shape.RING, Sneaky(8), SneakyFloat(20.5), Sneaky(1), Sneaky(0))
        self.assertEqual(text, "[Setup]\nAspectRate=1\nType=3\nCount=8\nDepth=205e-1\nCrystal=1\nBigHole=0\n")
        self.assertEqual(self.module.build(type=Shape.RING, count=Sneaky(8), depth=SneakyFloat(20.5)),
                         self.module.build(type=3, count=8, depth=20.5))
        # Ints a double holds give their double; one it rounds is rounded as float() rounds.
        self.assertEqual(torvik.depth_text(2**53 + 1), torvik.depth_text(float(2**53)))
        self.assertEqual(torvik.depth_text(-(2**1023)), torvik.depth_text(-float(2**1023)))

    def test_every_int32_reaches_the_module(self):
        # The ends of the module's signed 32-bit range are settings like any other: sent
        # as written, read as a file of the same text is read.
        cases = [
            dict(count=-(2**31)),
            dict(count=2**31 - 1),
            dict(type=-(2**31)),
            dict(type=2**31 - 1),
            dict(aspect_rate=-(2**31)),
            dict(aspect_rate=2**31 - 1),
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                settings = {"aspect_rate": 1, "type": torvik.SPUR_DISC, "count": 24, **arguments}
                grid = self.module.build(**settings)
                path = write_settings(self.folder, "limits.ini", f"""\
                    [Setup]
                    AspectRate={settings["aspect_rate"]}
                    Type={settings["type"]}
                    Count={settings["count"]}
                    Depth=20
                    Crystal=0
                    BigHole=1
                    """)
                self.assertEqual(self.module.build_from_file(path), grid)


class SettingsFileErrorsTest(unittest.TestCase):
    """Settings files the module would not read: build_from_file says why, by the
    module's own rules in the hosts' library, where the module would quietly build its
    defaults."""

    @classmethod
    def setUpClass(cls):
        cls.module = torvik.Module(MODULE_PATH)
        cls.folder = tempfile.mkdtemp(prefix="torvik-settings-")
        good = "[Setup]\nAspectRate=1\nType=0\nCount=8\nDepth=20\nBigHole=0\n"
        for name in ("good.ini", "16-MiB.ini", "over-16-MiB.ini", "unreadable.ini"):
            write_settings(cls.folder, name, good)
        with open(os.path.join(os.fsencode(cls.folder), b"caf\xe9.ini"), "w") as f:
            f.write(good)  # the file is there: only its name is at fault
        limit = 16 << 20
        os.truncate(os.path.join(cls.folder, "16-MiB.ini"), limit)  # sparse
        os.truncate(os.path.join(cls.folder, "over-16-MiB.ini"), limit + 1)
        os.chmod(os.path.join(cls.folder, "unreadable.ini"), 0)
        write_settings(cls.folder, "empty.ini", "")
        os.mkdir(os.path.join(cls.folder, "directory.ini"))
        os.symlink("directory.ini", os.path.join(cls.folder, "link-to-directory.ini"))
        os.symlink("good.ini", os.path.join(cls.folder, "link-to-good.ini"))
        os.symlink("nothing.ini", os.path.join(cls.folder, "dangling.ini"))
        os.mkfifo(os.path.join(cls.folder, "fifo.ini"))
        cls.listener = socket.socket(socket.AF_UNIX)
        cls.listener.bind(os.path.join(cls.folder, "socket.ini"))
        cls.expected = cls.module.build(count=8, big_hole=False)

    @classmethod
    def tearDownClass(cls):
        cls.listener.close()
        shutil.rmtree(cls.folder)

    def test_each_file_gives_its_error(self):
        cases = [
            # The name: the module would be given another one.
            (os.fsdecode(b"caf\xe9.ini"), torvik.SettingsFileError, "its path is not UTF-8"),
            # What the name stands for, never opened.
            ("directory.ini", torvik.SettingsFileError, "it is a directory, and the module reads only regular files"),
            ("link-to-directory.ini", torvik.SettingsFileError, "it is a directory"),
            ("fifo.ini", torvik.SettingsFileError, "it is a FIFO"),  # opened, it would wait for a writer
            ("socket.ini", torvik.SettingsFileError, "it is a socket"),
            ("/dev/null", torvik.SettingsFileError, "it is a character device"),
            # The size, from the file's status alone.
            ("empty.ini", torvik.SettingsFileError, "it is empty, and the module reads settings files of 1 byte to 16 MiB"),
            ("over-16-MiB.ini", torvik.SettingsFileError, "it holds 16777217 bytes, and the module reads settings files of at most 16 MiB"),
            # Nothing by that name.
            ("missing.ini", FileNotFoundError, "does not exist"),
            ("dangling.ini", FileNotFoundError, "does not exist"),
            ("good.ini/inside.ini", FileNotFoundError, "does not exist"),
        ]
        for name, error, words in cases:
            path = os.path.join(self.folder, name)
            with self.subTest(file=name):
                with self.assertRaises(error) as caught:
                    self.module.build_from_file(path)
                self.assertIs(type(caught.exception), error)
                message = str(caught.exception)
                self.assertIn(words, message)
                self.assertIn(path.encode("utf-8", "backslashreplace").decode(), message)

    def test_a_file_the_user_may_not_read(self):
        path = os.path.join(self.folder, "unreadable.ini")
        code = """\
            import sys, torvik
            try:
                torvik.Module(sys.argv[1]).build_from_file(sys.argv[2])
            except Exception as error:
                print(type(error).__name__, error, sep="\\n")
            """
        command = [sys.executable, "-c", textwrap.dedent(code), MODULE_PATH, path]
        # Permissions do not stop root: root asks as an unprivileged user, who can reach
        # the file but not read it.
        if os.geteuid() == 0:
            os.chmod(self.folder, 0o755)
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] + command
        done = subprocess.run(command, capture_output=True, text=True, check=True,
                              env=dict(os.environ, PYTHONPATH=os.path.join(REPO, "python"), PYTHONDONTWRITEBYTECODE="1"))
        kind, message = (done.stdout.splitlines() + ["", ""])[:2]
        self.assertEqual(kind, "SettingsFileError", done.stdout + done.stderr)
        self.assertIn("it cannot be read: Permission denied", message)
        self.assertIn(path, message)

    def test_files_the_module_reads(self):
        self.assertEqual(self.module.build_from_file(os.path.join(self.folder, "good.ini")), self.expected)
        self.assertEqual(self.module.build_from_file(Path(self.folder, "link-to-good.ini")), self.expected)
        # 16 MiB is the largest file the module reads: the settings, then NULs.
        self.assertEqual(self.module.build_from_file(os.path.join(self.folder, "16-MiB.ini")), self.expected)

    def test_a_path_with_a_nul_names_no_file(self):
        with self.assertRaisesRegex(ValueError, "holds a NUL character"):
            self.module.build_from_file(os.path.join(self.folder, "good.ini\0.txt"))


class OneImageTest(unittest.TestCase):
    """Every path that reaches one loaded image shares its one Module and lock."""

    @classmethod
    def setUpClass(cls):
        # A copy of its own, so that no other test's calls meet these in the image.
        cls.folder = tempfile.mkdtemp(prefix="torvik-links-")
        cls.first = os.path.join(cls.folder, "A.kvp")
        shutil.copyfile(MODULE_PATH, cls.first)
        cls.linked = os.path.join(cls.folder, "B.kvp")
        os.link(cls.first, cls.linked)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_links_and_copies(self):
        first = torvik.Module(self.first)
        self.assertEqual(first.path, os.path.realpath(self.first))
        symbolic = os.path.join(self.folder, "C.kvp")
        os.symlink("B.kvp", symbolic)
        for path in (self.linked, symbolic, os.path.join(self.folder, ".", "B.kvp")):
            with self.subTest(path=path):
                self.assertIs(torvik.Module(path), first)
        # A copy is another file, so another image: its own settings, its own lock.
        copy = os.path.join(self.folder, "copy.kvp")
        shutil.copyfile(self.first, copy)
        self.assertIsNot(torvik.Module(copy), first)
        self.assertIsNot(torvik.Module(copy)._loaded.lock, first._loaded.lock)

    def test_calls_through_two_hard_links_do_not_overlap(self):
        # Two paths of one file are one image with one settings record: calls through
        # either, from many threads, must still come one at a time. Each is checked
        # against the grid of the same shape built alone.
        shapes = [dict(aspect_rate=aspect_rate, type=type_value, count=8, big_hole=type_value % 2 == 1)
                  for aspect_rate in (0, 1) for type_value in range(8)]
        modules = (torvik.Module(self.first), torvik.Module(self.linked))
        expected = [modules[0].build(**shape) for shape in shapes]
        failures = []

        def work(seed):
            chooser = random.Random(seed)
            for _ in range(60):
                k = chooser.randrange(len(shapes))
                if chooser.choice(modules).build(**shapes[k]) != expected[k]:
                    failures.append(shapes[k])

        threads = [threading.Thread(target=work, args=(seed,)) for seed in range(16)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(len(failures), 0, f"{len(failures)} of {16 * 60} grids differ from the serial ones")


class ModuleFileErrorsTest(unittest.TestCase):
    """Files that are not the module, made with the system's C compiler."""

    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="torvik-fakes-")
        sources = {
            # Both exports, but another plug-in's name.
            "other-name.so": "const unsigned short name[] = {'O','t','h','e','r',',','6',0};\n"
            "const unsigned short* PluginNameKV7(void) { return name; }\n"
            "void PluginExecKV7(const void* p, void* b) { (void)p; (void)b; }\n",
            "no-exports.so": "int Something(void) { return 1; }\n",
        }
        for name, source in sources.items():
            c_file = os.path.join(cls.folder, name + ".c")
            with open(c_file, "w") as f:
                f.write(source)
            subprocess.run(["cc", "-shared", "-fPIC", "-o", os.path.join(cls.folder, name), c_file], check=True)
        with open(os.path.join(cls.folder, "text.kvp"), "w") as f:
            f.write("not a library\n")
        os.mkdir(os.path.join(cls.folder, "directory.kvp"))
        os.symlink("directory.kvp", os.path.join(cls.folder, "link-to-directory.kvp"))
        os.symlink("nothing.kvp", os.path.join(cls.folder, "dangling.kvp"))
        os.mkfifo(os.path.join(cls.folder, "fifo.kvp"))
        cls.listener = socket.socket(socket.AF_UNIX)
        cls.listener.bind(os.path.join(cls.folder, "socket.kvp"))

    @classmethod
    def tearDownClass(cls):
        cls.listener.close()
        shutil.rmtree(cls.folder)

    def block_device(self):
        """A block device node to name (never opened): made here, or one under /dev."""
        path = os.path.join(self.folder, "block.kvp")
        if not os.path.exists(path):
            try:
                os.mknod(path, stat.S_IFBLK | 0o600, os.makedev(7, 0))
            except OSError:
                found = [entry.path for entry in os.scandir("/dev")
                         if stat.S_ISBLK(entry.stat(follow_symlinks=False).st_mode)]
                if not found:
                    self.skipTest("no block device can be made or found")
                return found[0]
        return path

    def test_each_file_gives_its_error(self):
        cases = [
            ("missing.kvp", torvik.ModuleFileError, "does not exist"),
            ("dangling.kvp", torvik.ModuleFileError, "does not exist"),
            ("text.kvp/inside.kvp", torvik.ModuleFileError, "does not exist"),
            ("directory.kvp", torvik.ModuleFileError, "is a directory, not a regular file"),
            ("link-to-directory.kvp", torvik.ModuleFileError, "is a directory, not a regular file"),
            ("fifo.kvp", torvik.ModuleFileError, "is a FIFO (named pipe), not a regular file"),
            ("socket.kvp", torvik.ModuleFileError, "is a socket, not a regular file"),
            ("/dev/null", torvik.ModuleFileError, "is a character device, not a regular file"),
            (self.block_device, torvik.ModuleFileError, "is a block device, not a regular file"),
            ("text.kvp", torvik.ModuleFileError, "cannot be loaded"),
            ("no-exports.so", torvik.ModuleFileError, "lacks PluginNameKV7 or PluginExecKV7"),
            ("other-name.so", torvik.ModuleNameError, "names itself 'Other,6', not 'Torvik,6'"),
        ]
        for name, error, words in cases:
            with self.subTest(file=getattr(name, "__name__", name)):
                path = os.path.join(self.folder, name() if callable(name) else name)
                with self.assertRaises(error) as caught:
                    torvik.Module(path)  # a FIFO opened would wait here for a writer
                self.assertIsInstance(caught.exception, torvik.TorvikError)
                self.assertIn(words, str(caught.exception))
                self.assertIn(os.path.realpath(path), str(caught.exception))

    def test_paths_that_name_no_file(self):
        cases = [
            (b"/tmp/Torvik.kvp", TypeError, "must be a str or os.PathLike of str"),
            (3, TypeError, "expected str, bytes or os.PathLike object"),
            ("Torvik\0.kvp", ValueError, "holds a NUL character"),
            ("Torvik\ud800.kvp", ValueError, "is no file name on this system"),
        ]
        for path, error, words in cases:
            with self.subTest(path=path):
                with self.assertRaisesRegex(error, re.escape(words)):
                    torvik.Module(path)


class ModuleFromAnyFolderTest(unittest.TestCase):
    """A module file loads by its path alone: the package's libraries come from where
    the package is, whatever lies beside the module, and stay the same for every Module."""

    # Run in a fresh process, with the module copied alone into one folder and beside a
    # file that is no library under the hosts' and the mesh library's names in another:
    # each copy's grid and mesh, and the native files of ours mapped into the process.
    PROBE = textwrap.dedent("""\
        import json, sys, torvik
        from torvik import _native
        report = {"meshes": [], "libraries": []}
        for path in sys.argv[1:]:
            module = torvik.Module(path)
            mesh = torvik.grid_to_mesh(module.build(type=torvik.HELICAL_RING, count=16))
            report["meshes"].append([module.path, mesh.vertex_count, mesh.triangle_count,
                                     torvik.measure(mesh).closed])
            report["libraries"].append([_native.host_library()._name, _native.mesh_library()._name])
            torvik.plan_mate({}, 8)  # and the parts library, which only a mate loads
        # The first copy still builds after the second was loaded, and the same grid.
        first, second = (torvik.Module(path) for path in sys.argv[1:])
        report["same"] = first.build(count=9) == second.build(count=9)
        with open("/proc/self/maps") as maps:
            names = {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}
        report["mapped"] = sorted(n for n in names if n.endswith((".kvp", ".so")) and "torvik" in n.lower())
        print(json.dumps(report))
        """)

    def test_copies_alone_and_beside_other_files_coexist_on_the_packages_libraries(self):
        folder = os.path.realpath(tempfile.mkdtemp(prefix="torvik-elsewhere-"))
        self.addCleanup(shutil.rmtree, folder)
        alone, crowded = os.path.join(folder, "alone"), os.path.join(folder, "crowded")
        for place in (alone, crowded):
            os.mkdir(place)
            shutil.copyfile(MODULE_PATH, os.path.join(place, "Torvik.kvp"))
        for name in ("libtorvik_host.so", "libtorvik_mesh.so", "libtorvik_parts.so"):
            with open(os.path.join(crowded, name), "w") as f:
                f.write("not a library\n")
        paths = [os.path.join(alone, "Torvik.kvp"), os.path.join(crowded, "Torvik.kvp")]
        done = subprocess.run([sys.executable, "-c", self.PROBE, *paths], cwd=folder, capture_output=True,
                              text=True, env=dict(os.environ, PYTHONPATH=os.path.join(REPO, "python")))
        self.assertEqual(done.returncode, 0, done.stderr)
        report = json.loads(done.stdout)
        expected = torvik.grid_to_mesh(torvik.Module(MODULE_PATH).build(type=torvik.HELICAL_RING, count=16))
        self.assertEqual(report["meshes"], [[path, expected.vertex_count, expected.triangle_count, True]
                                            for path in paths])
        built = os.path.realpath(BUILD)
        libraries = [os.path.join(built, "libtorvik_host.so"), os.path.join(built, "libtorvik_mesh.so")]
        self.assertEqual(report["libraries"], [libraries, libraries])
        self.assertTrue(report["same"])
        # Two images of the module, one of each library, none from beside a module.
        self.assertEqual(report["mapped"], sorted(paths + libraries + [os.path.join(built, "libtorvik_parts.so")]))


class SerialisedCallsTest(unittest.TestCase):
    """A stand-in module that takes its time in every call and counts the calls that
    find another one already inside: the package must never let that happen."""

    SOURCE = r"""
        #define _POSIX_C_SOURCE 199309L
        #include <stdatomic.h>
        #include <string.h>
        #include <time.h>
        static const unsigned short name[] = {'T','o','r','v','i','k',',','6',0};
        static atomic_int inside, overlaps;
        const unsigned short* PluginNameKV7(void) { return name; }
        void PluginExecKV7(const void* path, void* buffer) {
          (void)path;
          if (atomic_fetch_add(&inside, 1) > 0) atomic_fetch_add(&overlaps, 1);
          struct timespec pause = {0, 2000000};
          nanosleep(&pause, 0);
          const int one = 1;
          memcpy((char*)buffer + 4, &one, 4);
          memcpy((char*)buffer + 8, &one, 4);
          atomic_fetch_sub(&inside, 1);
        }
        int Overlaps(void) { return atomic_load(&overlaps); }
        """

    def test_calls_from_many_threads_never_overlap(self):
        folder = tempfile.mkdtemp(prefix="torvik-slow-")
        self.addCleanup(shutil.rmtree, folder)
        source = write_settings(folder, "slow.c", self.SOURCE)
        library = os.path.join(folder, "slow.kvp")
        subprocess.run(["cc", "-std=c11", "-shared", "-fPIC", "-o", library, source], check=True)
        settings = write_settings(folder, "any.ini", "[Setup]\n")
        # Half the threads call through a hard link: the same image, so the same lock.
        linked = os.path.join(folder, "slow-link.kvp")
        os.link(library, linked)
        modules = (torvik.Module(library), torvik.Module(linked))

        def work(module):
            for _ in range(10):
                module.build_from_file(settings)

        threads = [threading.Thread(target=work, args=(modules[k % 2],)) for k in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        self.assertEqual(ctypes.CDLL(library).Overlaps(), 0)


class CommaLocaleTest(unittest.TestCase):
    """Depth under a locale whose decimal separator is a comma, in a fresh process:
    the module takes the separator once, when it is loaded."""

    def run_child(self, code, locale):
        env = dict(os.environ, LC_ALL=locale, PYTHONPATH=os.path.join(REPO, "python"))
        result = subprocess.run(
            [sys.executable, "-c", textwrap.dedent(code), MODULE_PATH],
            env=env, capture_output=True, text=True, check=True)
        return result.stdout.split()

    def test_depth_reads_the_same_in_a_comma_locale(self):
        available = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower()
        self.assertIn("de_de.utf8", available, "scripts/test.sh makes the de_DE.UTF-8 locale")
        code = """\
            import os, sys, tempfile, torvik
            module = torvik.Module(sys.argv[1])
            def file_grid(depth_text):
                handle, path = tempfile.mkstemp(suffix=".ini")
                os.write(handle, f"[Setup]\\nAspectRate=1\\nCount=24\\nDepth={depth_text}\\nBigHole=1\\n".encode())
                os.close(handle)
                try:
                    return module.build_from_file(path)
                finally:
                    os.remove(path)
            built = module.build(depth=20.5)
            print(built == file_grid("20,5"), built == file_grid("20.5"), built == file_grid("20"))
            """
        # In the comma locale the module reads 20,5 and rejects 20.5 (its default is 20).
        self.assertEqual(self.run_child(code, "de_DE.UTF-8"), ["True", "False", "False"])
        self.assertEqual(self.run_child(code, "C.UTF-8"), ["False", "True", "False"])


if __name__ == "__main__":
    unittest.main()
