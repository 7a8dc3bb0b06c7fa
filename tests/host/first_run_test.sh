#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The front page's main command as a new user meets it: a clean copy of the sources (the
# files git tracks or would track, nothing built) and the block marked first-run in
# README.md, run as written at the copy's top. It must write a closed surface into the
# current directory and say so, and the script run from elsewhere the same surface there.
#
# usage: first_run_test.sh SOURCE_DIRECTORY WORK_DIRECTORY
set -euo pipefail
source=$(realpath "$1")
work=$(realpath -m "$2")
rm -rf "$work"
mkdir -p "$work/clone"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source" && git ls-files -z --cached --others --exclude-standard |
    xargs -0 tar -cf - --) | tar -xf - -C "$work/clone"
else
  # Sources without git (an unpacked archive): everything but the builds.
  (cd "$source" && tar -cf - --exclude=./build --exclude=./out .) | tar -xf - -C "$work/clone"
fi
test ! -e "$work/clone/build"

cd "$work/clone"
command=$(python3 tests/doc_blocks.py first-run)
[ "$command" = "bash scripts/run-host.sh" ] || { echo "FAIL: the first-run block is: $command"; exit 1; }
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-6}
bash -euo pipefail -c "$command" >"$work/run.txt" 2>"$work/run.err"
# From any other directory the script finds its checkout and writes there, the build
# now in place.
mkdir "$work/elsewhere" && cd "$work/elsewhere"
bash "$work/clone/scripts/run-host.sh" >"$work/elsewhere.txt" 2>&1 || { cat "$work/elsewhere.txt"; exit 1; }
cd "$work"
status=0
grep -q "closed (Euler characteristic" run.txt || { echo "FAIL: does not say closed"; status=1; }
grep -q "^wrote $work/clone/torvik.obj (Wavefront OBJ)$" run.txt ||
  { echo "FAIL: torvik.obj not reported"; status=1; }
cmp -s clone/torvik.obj elsewhere/torvik.obj || { echo "FAIL: no same torvik.obj from elsewhere"; status=1; }
! grep -q "warning" run.err || { echo "FAIL: warnings:"; cat run.err; status=1; }
# Closed, read back on its own: every edge used once in each direction.
python3 - clone/torvik.obj <<'PY' || status=1
import collections, sys
faces = [tuple(int(i) for i in l.split()[1:]) for l in open(sys.argv[1]) if l.startswith("f ")]
assert len(faces) > 100, "too few faces: %d" % len(faces)
uses = collections.Counter((f[k], f[(k + 1) % 3]) for f in faces for k in range(3))
bad = [e for e, n in uses.items() if n != 1 or uses[(e[1], e[0])] != 1]
assert not bad, "%d edges not shared by exactly two faces in opposite directions" % len(bad)
print("closed: %d faces" % len(faces))
PY
cat run.txt
exit $status
