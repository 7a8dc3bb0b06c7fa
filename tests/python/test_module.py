"""The package through the built Linux module, loaded as any host loads it."""

import ctypes
import math
from pathlib import Path
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import threading
import unittest

from support import BUILD, MODULE_PATH, REPO

import torvik

GRIDS = ((1, 129, 9), (0, 65, 17))  # AspectRate, rows, columns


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

    def test_settings_file_is_private_and_removed(self):
        seen = []
        real_build_from_file = torvik.Module.build_from_file

        def spy(module, path):
            seen.append((path, os.stat(path).st_mode & 0o777, Path(path).read_text()))
            return real_build_from_file(module, path)

        previous = tempfile.tempdir
        tempfile.tempdir = self.folder
        torvik.Module.build_from_file = spy
        try:
            self.module.build(type=torvik.HELICAL_RING, count=9, depth=-3, crystal=True, big_hole=False)
        finally:
            torvik.Module.build_from_file = real_build_from_file
            tempfile.tempdir = previous
        self.assertEqual(os.listdir(self.folder), [])
        [(path, mode, text)] = seen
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
        cases = [
            # (arguments, exception, words in the message)
            (dict(type="SPUR_DISC"), TypeError, "type must be an int"),
            (dict(count=1.5), TypeError, "count must be an int"),
            (dict(aspect_rate=True), TypeError, "aspect_rate must be an int"),
            (dict(count=2**31), ValueError, "count must lie between"),
            (dict(type=-(2**31) - 1), ValueError, "type must lie between"),
            (dict(depth="20"), TypeError, "depth must be a number"),
            (dict(depth=math.nan), ValueError, "depth must be a finite number"),
            (dict(depth=math.inf), ValueError, "depth must be a finite number"),
            (dict(crystal=2), TypeError, "crystal must be a bool"),
            (dict(big_hole=None), TypeError, "big_hole must be a bool"),
        ]
        for arguments, error, words in cases:
            with self.subTest(arguments=arguments):
                with self.assertRaises(error) as caught:
                    self.module.build(**arguments)
                self.assertIn(words, str(caught.exception))
        with self.assertRaises(TypeError):
            self.module.build(1)  # settings are keywords only
        with self.assertRaises(TypeError):
            self.module.build_from_file(b"/tmp/x.ini")
        missing = os.path.join(self.folder, "missing.ini")
        with self.assertRaisesRegex(FileNotFoundError, "the settings file .*missing.ini does not exist"):
            self.module.build_from_file(missing)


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

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_each_file_gives_its_error(self):
        cases = [
            ("missing.kvp", torvik.ModuleFileError, "does not exist"),
            ("text.kvp", torvik.ModuleFileError, "cannot be loaded"),
            ("no-exports.so", torvik.ModuleFileError, "lacks PluginNameKV7 or PluginExecKV7"),
            ("other-name.so", torvik.ModuleNameError, "names itself 'Other,6', not 'Torvik,6'"),
        ]
        for name, error, words in cases:
            with self.subTest(file=name):
                path = os.path.join(self.folder, name)
                with self.assertRaises(error) as caught:
                    torvik.Module(path)
                self.assertIsInstance(caught.exception, torvik.TorvikError)
                self.assertIn(words, str(caught.exception))
                self.assertIn(path, str(caught.exception))

    def test_default_module_is_the_packaged_one(self):
        expected = os.path.join(torvik.module.MODULES_FOLDER, "linux-x86_64", "Torvik.kvp")
        self.assertEqual(torvik.packaged_module_path(), expected)
        if not os.path.exists(expected):  # the source tree: only the add-on's zip packages it
            with self.assertRaises(torvik.ModuleFileError) as caught:
                torvik.Module()
            self.assertIn(expected, str(caught.exception))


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
        module = torvik.Module(library)

        def work():
            for _ in range(10):
                module.build_from_file(settings)

        threads = [threading.Thread(target=work) for _ in range(8)]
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
