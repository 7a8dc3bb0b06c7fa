#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Counts what the test command's phases ran, for its closing line.

  test_counts.py junit FILE      a ctest JUnit report: its entries, or for an entry that
                                 ran node's test runner, the tests node counted
  test_counts.py unittest LOG    the closing lines of Python's unittest runner
  test_counts.py summary DIR     adds up DIR/*.counts; prints "N passed, N failed" (and
                                 ", N skipped"); exits 1 when any failed or none ran

The first two print "PASSED FAILED SKIPPED", what a .counts file holds.
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

# node --test ends its TAP report with these lines.
NODE_SUMMARY = re.compile(r"^# (tests|pass|fail|cancelled|skipped|todo) (\d+)$", re.MULTILINE)


def node_counts(output):
    found = {name: int(value) for name, value in NODE_SUMMARY.findall(output or "")}
    if "tests" not in found:
        return None
    failed = found.get("fail", 0) + found.get("cancelled", 0)
    skipped = found.get("skipped", 0) + found.get("todo", 0)
    return found.get("pass", 0), failed, skipped


def junit(path):
    passed = failed = skipped = 0
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        status = case.get("status", "run")
        broke = status == "fail" or case.find("failure") is not None
        counted = node_counts(case.findtext("system-out")) if status in ("run", "fail") else None
        if counted is not None:
            node_passed, node_failed, node_skipped = counted
            passed += node_passed
            failed += max(node_failed, 1 if broke else 0)
            skipped += node_skipped
        elif broke:
            failed += 1
        elif status in ("notrun", "disabled") or case.find("skipped") is not None:
            skipped += 1
        else:
            passed += 1
    return passed, failed, skipped


def unittest(path):
    text = pathlib.Path(path).read_text(errors="replace")
    ran = re.findall(r"^Ran (\d+) tests? in ", text, re.MULTILINE)
    if not ran:
        return 0, 1, 0  # the runner did not get to its end
    total = int(ran[-1])
    closing = re.findall(r"^(OK|FAILED)(?: \((.*)\))?$", text, re.MULTILINE)
    outcome, details = closing[-1] if closing else ("FAILED", "")
    found = {name.strip(): int(value) for name, value in re.findall(r"([a-z ]+)=(\d+)", details or "")}
    failed = found.get("failures", 0) + found.get("errors", 0) + found.get("unexpected successes", 0)
    if outcome == "FAILED" and failed == 0:
        failed = 1
    skipped = found.get("skipped", 0) + found.get("expected failures", 0)
    return max(total - failed - skipped, 0), failed, skipped


def summary(folder):
    totals = [0, 0, 0]
    for counts in sorted(pathlib.Path(folder).glob("*.counts")):
        words = counts.read_text().split()
        # A phase cut short may leave its file empty or half written: one failure.
        values = [int(word) for word in words] if len(words) == 3 and all(w.isdigit() for w in words) else [0, 1, 0]
        totals = [a + b for a, b in zip(totals, values)]
    passed, failed, skipped = totals
    line = f"{passed} passed, {failed} failed"
    if skipped:
        line += f", {skipped} skipped"
    print(line)
    return 1 if failed or passed == 0 else 0


def main(argv):
    if len(argv) != 3 or argv[1] not in ("junit", "unittest", "summary"):
        print(__doc__, file=sys.stderr)
        return 2
    if argv[1] == "summary":
        return summary(argv[2])
    print(*(junit if argv[1] == "junit" else unittest)(argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
