# SPDX-License-Identifier: MIT
"""How torvik.write puts a file in place: whole or not at all under names of every
length, the mode of a file it replaces kept, what a killed writer left removed, and no
temporary file after a KeyboardInterrupt wherever Python can raise one."""

import errno
import os
import shutil
import stat
import sys
import tempfile
import unittest

from support import MODULE_PATH

import torvik

# A process id no process ever has on Linux (above PID_MAX_LIMIT, 2**22).
DEAD_LEFTOVER = ".torvik-tmp-2147483644-abc123"


class WriteFileTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.mesh = torvik.grid_to_mesh(torvik.Module(MODULE_PATH).build(count=12))
        cls.stl = torvik.file_bytes(cls.mesh, "wheel.stl")

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="torvik-write-file-")
        self.addCleanup(shutil.rmtree, self.folder)

    def read(self, name):
        with open(os.path.join(self.folder, name), "rb") as f:
            return f.read()

    def test_names_of_every_length_the_file_system_takes(self):
        for length in range(244, 257):
            with self.subTest(length=length):
                name = "w" * (length - 4) + ".stl"
                target = os.path.join(self.folder, name)
                if length <= 255:
                    torvik.write(self.mesh, target)
                    self.assertEqual(os.listdir(self.folder), [name])
                    self.assertEqual(self.read(name), self.stl)
                    os.remove(target)
                else:
                    with self.assertRaises(OSError) as raised:
                        torvik.write(self.mesh, target)
                    self.assertEqual(raised.exception.errno, errno.ENAMETOOLONG)
                    self.assertEqual(os.listdir(self.folder), [])

    def test_a_replaced_file_keeps_its_mode(self):
        target = os.path.join(self.folder, "wheel.stl")
        for mode in (0o600, 0o640, 0o444):
            with self.subTest(mode=oct(mode)):
                with open(target, "wb") as f:
                    f.write(b"old")
                os.chmod(target, mode)
                torvik.write(self.mesh, target)
                self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), mode)
                self.assertEqual(self.read("wheel.stl"), self.stl)
        os.remove(target)
        # A new file: what the umask leaves of 0666.
        previous = os.umask(0o027)
        try:
            torvik.write(self.mesh, target)
        finally:
            os.umask(previous)
        self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o640)

    def test_what_a_dead_writer_left_is_removed_and_nothing_else(self):
        alive = f".torvik-tmp-{os.getpid()}-abc123"
        others = [alive, ".tmp-wheel.stl-0123456789ab", ".wheel.stl.tmp-AbC123", "notes.txt"]
        for name in [DEAD_LEFTOVER, *others]:
            with open(os.path.join(self.folder, name), "wb") as f:
                f.write(b"left")
        torvik.write(self.mesh, os.path.join(self.folder, "wheel.stl"))
        self.assertEqual(sorted(os.listdir(self.folder)), sorted([*others, "wheel.stl"]))

    def test_a_keyboard_interrupt_anywhere_leaves_no_temporary_file(self):
        # A KeyboardInterrupt comes between two bytecodes of Python code: raised from a
        # trace function at each opcode of the package's code in turn, it falls at every
        # point where the real one could. The file is then either not written or
        # written whole, and nothing else is in the folder.
        package = os.path.dirname(torvik.__file__)
        target = os.path.join(self.folder, "wheel.stl")
        moment = 0
        while True:
            count = 0

            def trace(frame, event, argument):
                nonlocal count
                if not frame.f_code.co_filename.startswith(package):
                    return None
                frame.f_trace_opcodes = True
                if event == "opcode":
                    count += 1
                    if count == moment:
                        raise KeyboardInterrupt
                return trace

            interrupted = False
            sys.settrace(trace)
            try:
                torvik.write(self.mesh, target)
            except KeyboardInterrupt:
                interrupted = True
            finally:
                sys.settrace(None)
            with self.subTest(moment=moment):
                names = os.listdir(self.folder)
                self.assertIn(names, ([], ["wheel.stl"]))
                if names:
                    self.assertEqual(self.read("wheel.stl"), self.stl)
            if not interrupted and moment > 0:
                break  # past the last opcode: every moment was tried
            for name in names:
                os.remove(os.path.join(self.folder, name))
            moment += 1
        self.assertGreater(moment, 10)


if __name__ == "__main__":
    unittest.main()
