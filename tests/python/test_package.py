# SPDX-License-Identifier: MIT
"""The package's namespace: what `import torvik` loads, every public name, and the
frozen records it answers with."""

import dataclasses
import inspect
import os
import pickle
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

from support import REPO

import torvik
from torvik.grid import Header
from torvik.shapes import ModuleGeometry


def fresh_process(code):
    """What `code` prints in a new interpreter that finds the package of this checkout."""
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          env=dict(os.environ, PYTHONPATH=os.path.join(REPO, "python")))
    if done.returncode != 0:
        raise AssertionError(done.stderr)
    return done.stdout


class NamespaceTest(unittest.TestCase):
    def test_importing_the_package_runs_none_of_its_modules(self):
        # Nothing beyond the package's own file: no submodule, no ctypes, no native file.
        added = fresh_process("""\
            import sys
            before = set(sys.modules)
            import torvik
            print(sorted(set(sys.modules) - before))
            with open("/proc/self/maps") as maps:
                print(any("torvik" in line.lower() and line.rstrip().endswith((".so", ".kvp")) for line in maps))
            """).splitlines()
        self.assertEqual(added, ["['torvik']", "False"])

    def test_writing_one_file_imports_none_of_the_slow_modules(self):
        # What a script that writes one STL imports beyond the interpreter's start, of the
        # modules that took longest.
        folder = tempfile.mkdtemp(prefix="torvik-package-")
        self.addCleanup(shutil.rmtree, folder)
        slow = fresh_process(f"""\
            import sys
            before = set(sys.modules)  # what the interpreter's start imported
            import torvik
            mesh = torvik.grid_to_mesh(torvik.Module().build(type=torvik.HELICAL_RING, count=32))
            torvik.write(mesh, {os.path.join(folder, "wheel.stl")!r})
            added = set(sys.modules) - before
            print(sorted(added & {{"dataclasses", "inspect", "platform", "secrets", "threading"}}))
            """)
        self.assertEqual(slow, "[]\n")
        self.assertTrue(os.path.isfile(os.path.join(folder, "wheel.stl")))

    def test_every_public_name_comes_from_its_module_in_any_order(self):
        # Each name of __all__ by `from torvik import NAME` in a process of its own, as
        # the first thing it asks for, then the same after another module came first.
        found = fresh_process("""\
            import importlib, subprocess, sys
            import torvik
            for name in torvik.__all__:
                code = f"from torvik import {name}; import torvik; print({name} == getattr(torvik, {name!r}))"
                done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True)
                print(name, done.stdout.strip() or done.stderr.strip().splitlines()[-1])
            """).splitlines()
        self.assertEqual(found, [f"{name} True" for name in torvik.__all__])
        # The one name shared by a function and a module is the function, whichever
        # import of its module comes first.
        shared = fresh_process("""\
            import torvik.settings_text, torvik.module
            import torvik
            from torvik import settings_text
            print(callable(torvik.settings_text), settings_text is torvik.settings_text)
            """)
        self.assertEqual(shared, "True True\n")

    def test_the_package_names_its_modules_and_its_public_names(self):
        self.assertLessEqual(set(torvik.__all__), set(dir(torvik)))
        for name in ("mesh", "grid", "module", "parts", "shapes", "checks", "errors", "_native"):
            with self.subTest(name=name):
                self.assertEqual(getattr(torvik, name).__name__, f"torvik.{name}")
        with self.assertRaisesRegex(AttributeError, "has no attribute 'no_such_name'"):
            torvik.no_such_name


class CallBindingTest(unittest.TestCase):
    def test_write_and_file_bytes_bind_their_calls_as_inspect_does(self):
        from torvik import write_checks
        cases = [  # (arguments, keywords); `name` is the path or the file's name
            ((1, "x.stl"), {}),
            ((1, "x.stl", 2.0), {"up": "y"}),
            ((1,), {"name": "x.stl", "width": 3}),
            ((), {"mesh_or_grid": 1, "name": "x.svg", "annotate": True}),
            ((1, "x.stl", 2.0, "z"), {"width": None, "annotate": False}),
            # Calls that do not bind: inspect's own TypeError.
            ((), {}),
            ((1, "x.stl", 2.0, "z", 5), {}),
            ((1, "x.stl"), {"name": "y.stl"}),
            ((1, "x.stl"), {"bogus": 1}),
            ((1, "x.stl", 2.0), {"scale": 3.0}),
        ]
        for function, name in ((torvik.write.__wrapped__, "path"), (torvik.file_bytes.__wrapped__, "file_name")):
            for arguments, keywords in cases:
                keywords = {name if key == "name" else key: value for key, value in keywords.items()}
                with self.subTest(function=function.__name__, arguments=arguments, keywords=keywords):
                    try:
                        bound = inspect.signature(function).bind(*arguments, **keywords)
                    except TypeError as error:
                        with self.assertRaisesRegex(TypeError, f"^{re.escape(str(error))}$"):
                            write_checks._keywords(function, arguments, keywords)
                        continue
                    bound.apply_defaults()
                    found = write_checks._keywords(function, arguments, keywords)
                    self.assertEqual(list(found.items()), list(bound.arguments.items()))


class FrozenRecordTest(unittest.TestCase):
    def test_records_behave_as_frozen_dataclasses(self):
        header = Header(True, 129, 9)
        cases = [  # (the record, the same fields given another way, a record of other fields)
            (header, Header(closed_profile=True, row_count=129, column_count=9), Header(True, 65, 17)),
            (ModuleGeometry(1.0, -1.0, 1.0, 127.0, 126.0),
             ModuleGeometry(1.0, -1.0, top_z=1.0, depth_units=127.0, axis_depth=126.0),
             ModuleGeometry(1.0, -1.0, 1.0, 127.0, 125.0)),
        ]
        for record, same, other in cases:
            with self.subTest(record=record):
                self.assertEqual(record, same)
                self.assertEqual(hash(record), hash(same))
                self.assertNotEqual(record, other)
                self.assertEqual(pickle.loads(pickle.dumps(record)), record)
                for change in (lambda: setattr(record, record.FIELDS[0], 0), lambda: delattr(record, "row_count"),
                               lambda: setattr(record, "anything", 0)):
                    with self.assertRaises(dataclasses.FrozenInstanceError):
                        change()
                self.assertEqual(record, same)  # unchanged
        self.assertEqual(repr(header), "Header(closed_profile=True, row_count=129, column_count=9)")
        self.assertEqual(list(vars(header).values()), [True, 129, 9])
        self.assertNotEqual(header, (True, 129, 9))  # equal only to its own kind
        match header:
            case Header(closed, rows, columns):
                self.assertEqual((closed, rows, columns), (True, 129, 9))

    def test_records_refuse_fields_they_do_not_have(self):
        cases = [
            ((True, 129), {}, "lacks the field 'column_count'"),
            ((True, 129, 9, 0), {}, "takes 3 fields, not 4"),
            ((True, 129, 9), {"rows": 1}, "has no field 'rows'"),
            ((True, 129, 9), {"row_count": 1}, "got field 'row_count' twice"),
        ]
        for values, named, words in cases:
            with self.subTest(values=values, named=named):
                with self.assertRaisesRegex(TypeError, words):
                    Header(*values, **named)


if __name__ == "__main__":
    unittest.main()
