# SPDX-License-Identifier: MIT
"""The test command's closing line: what scripts/test_counts.py makes of each runner's report."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "scripts" / "test_counts.py"

# ctest's JUnit report: passed, failed, skipped by the test itself (GoogleTest's
# GTEST_SKIP), disabled, and two entries that ran node's test runner.
JUNIT = """<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="x" tests="7" failures="2" disabled="1" skipped="1">
  <testcase name="passes" status="run"><system-out>ok</system-out></testcase>
  <testcase name="fails" status="fail"><failure message="Failed"/><system-out>no</system-out></testcase>
  <testcase name="skips" status="notrun"><skipped message="Skipped"/><system-out>[  SKIPPED ]</system-out></testcase>
  <testcase name="disabled" status="disabled"><skipped message="Disabled"/></testcase>
  <testcase name="node" status="run"><system-out>ok 1 - a
# tests 12
# suites 2
# pass 11
# fail 0
# cancelled 0
# skipped 1
# todo 0
</system-out></testcase>
  <testcase name="node-broken" status="fail"><failure message="Failed"/><system-out>not ok 1
# tests 3
# pass 1
# fail 1
# cancelled 1
# skipped 0
# todo 0
</system-out></testcase>
  <testcase name="node-crashed" status="fail"><failure message="Failed"/><system-out>
# tests 2
# pass 2
# fail 0
</system-out></testcase>
</testsuite>
"""


def run(*arguments):
    return subprocess.run([sys.executable, str(SCRIPT), *arguments], capture_output=True, text=True)


class TestCounts(unittest.TestCase):
    def setUp(self):
        self.folder = pathlib.Path(tempfile.mkdtemp())

    def write(self, name, text):
        path = self.folder / name
        path.write_text(text)
        return str(path)

    def test_junit_counts_entries_and_nodes_own_tests(self):
        # 1 + 11 + 1 + 2 passed; 1 + 2 + 1 (a failed entry whose node counted none) failed.
        self.assertEqual(run("junit", self.write("r.xml", JUNIT)).stdout.split(), ["15", "4", "3"])

    def test_unittest_closing_lines(self):
        cases = [
            ("Ran 17 tests in 3.2s\n\nOK\n", ["17", "0", "0"]),
            ("Ran 1 test in 0.1s\n\nOK (skipped=1)\n", ["0", "0", "1"]),
            ("Ran 9 tests in 1s\n\nFAILED (failures=2, errors=1, skipped=3, unexpected successes=1)\n",
             ["2", "4", "3"]),
            ("Ran 6 tests in 1s\n\nFAILED (expected failures=1)\n", ["4", "1", "1"]),
            ("Traceback (most recent call last):\nImportError\n", ["0", "1", "0"]),
        ]
        for log, expected in cases:
            with self.subTest(log=log):
                self.assertEqual(run("unittest", self.write("log", log)).stdout.split(), expected)

    def test_summary_adds_every_phase(self):
        cases = [
            ({"a": "3 0 0", "b": "4 0 0"}, "7 passed, 0 failed", 0),
            ({"a": "3 0 2", "b": "4 1 0"}, "7 passed, 1 failed, 2 skipped", 1),
            ({}, "0 passed, 0 failed", 1),  # nothing ran: not a pass
            # A phase cut short left its file empty or half written: one failure.
            ({"a": "3 0 0", "b": ""}, "3 passed, 1 failed", 1),
            ({"a": "3 0 0", "b": "4 0"}, "3 passed, 1 failed", 1),
        ]
        for files, line, status in cases:
            with self.subTest(files=files):
                folder = pathlib.Path(tempfile.mkdtemp())
                for name, text in files.items():
                    (folder / f"{name}.counts").write_text(text + "\n")
                result = run("summary", str(folder))
                self.assertEqual(result.stdout.splitlines(), [line])
                self.assertEqual(result.returncode, status)


if __name__ == "__main__":
    unittest.main()
