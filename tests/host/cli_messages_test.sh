#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What torvik tells its user, as a user runs it: each row is one command in an
# empty directory, with its exit status, words its standard error and standard
# output must hold, and the files that must and must not exist afterwards.
#
# usage: cli_messages_test.sh TORVIK WORK_DIRECTORY EXAMPLES_DIRECTORY
set -uo pipefail
torvik=$(realpath "$1")
work=$2
examples=$(realpath "$3")
rm -rf "$work"
mkdir -p "$work/tmp"
export TMPDIR=$work/tmp
export LC_ALL=C.UTF-8

failures=0
passes=0
row_number=0

# Settings files the module does not read, and one it reads at the very limit. Each
# begins with a helical ring's settings, which a run that read them would show.
fixtures=$work/fixtures
mkdir -p "$fixtures"
ring_settings='[Setup]\nType=4\nCount=12\n'
printf "$ring_settings" >"$fixtures/ring.ini"
printf "$ring_settings" >"$fixtures/limit.ini"
truncate -s $((16 << 20)) "$fixtures/limit.ini"        # 16 MiB: read
printf "$ring_settings" >"$fixtures/big.ini"
truncate -s $(((16 << 20) + 1)) "$fixtures/big.ini"    # a byte more: not read at all
printf "$ring_settings" >"$fixtures/sparse.ini"
truncate -s $((2 << 30)) "$fixtures/sparse.ini"        # 2 GiB, sparse
printf "$ring_settings" >"$fixtures/caf"$'\xe9'".ini"  # a Latin-1 name, not UTF-8
printf "$ring_settings" >"$fixtures/locked.ini"
chmod 0 "$fixtures/locked.ini"                         # readable by root alone
: >"$fixtures/empty.ini"
mkfifo "$fixtures/fifo.ini" "$fixtures/fifo.kvp"
# What the module makes of the ring's settings: --info's lines for it.
ring_mesh="372 vertices, 744 triangles, closed"
ring_header="header    Torvik,6: ClosedProfile 1, RowCount 65, ColumnCount 17"

# Set for the rows that need them: a command the run goes through (a limit, say), a
# file for its standard output, a time limit in seconds (a run that hangs fails).
runner=()
row_stdout=out.txt
row_timeout=10

# row STATUS STDERR_WORDS STDOUT_WORDS EXISTING ABSENT [VAR=value...] -- ARGUMENTS...
#   STDERR_WORDS, STDOUT_WORDS: "|"-separated fixed strings that must all occur;
#     "" for standard error means it must be empty, "-" for standard output too
#   EXISTING, ABSENT: space-separated file names, "" for none
#   VAR=value: the environment of that one run (a locale, say)
row() {
  local status=$1 errors=$2 outputs=$3 existing=$4 absent=$5
  shift 5
  local environment=()
  while [ "$1" != "--" ]; do environment+=("$1"); shift; done
  shift
  row_number=$((row_number + 1))
  local dir="$work/row-$row_number"
  mkdir -p "$dir"
  printf '[Setup]\nType = 3 ; spur ring\nCount=16\n' >"$dir/commented.ini"
  local got
  : >"$dir/out.txt"
  (cd "$dir" && timeout "$row_timeout" "${runner[@]}" env "${environment[@]}" "$torvik" "$@" \
    >"$row_stdout" 2>err.txt)
  got=$?
  local problems=()
  if [ "$got" -eq 124 ]; then
    problems+=("still running after $row_timeout s")
  elif [ "$got" -ne "$status" ]; then
    problems+=("exit status $got, expected $status")
  fi
  if [ -z "$errors" ]; then
    [ ! -s "$dir/err.txt" ] || problems+=("standard error not empty")
  else
    local IFS='|'
    for words in $errors; do grep -qF -- "$words" "$dir/err.txt" || problems+=("stderr lacks '$words'"); done
  fi
  if [ "$outputs" = "-" ]; then
    [ ! -s "$dir/out.txt" ] || problems+=("standard output not empty")
    outputs=""
  fi
  local IFS='|'
  for words in $outputs; do grep -qF -- "$words" "$dir/out.txt" || problems+=("stdout lacks '$words'"); done
  IFS=' '
  for file in $existing; do [ -s "$dir/$file" ] || problems+=("$file missing"); done
  for file in $absent; do [ ! -e "$dir/$file" ] || problems+=("$file exists"); done
  if [ -n "$(find "$dir" "$TMPDIR" -name '.*.tmp-*' -o -name 'torvik-settings-*')" ]; then
    problems+=("temporary files left")
  fi
  if [ ${#problems[@]} -eq 0 ]; then
    passes=$((passes + 1))
  else
    failures=$((failures + 1))
    echo "FAIL: row $row_number: ${environment[*]} torvik $*"
    printf '  %s\n' "${problems[@]}"
    sed 's/^/  stderr: /' "$dir/err.txt"
  fi
}

# The module's defaults make half a wheel: written, with the reason and the cure.
row 0 "the wheel is open|Count 32 needs the 129-row grid: AspectRate=1, or at most 16 teeth" \
  "open (20 boundary edges)" "torvik.obj" "" --
# Every value the module will not read as written is named, with what it uses instead;
# the run goes on.
row 0 'Count: the text "abc" is not read|not an integer|the module uses its default 32' \
  "" "a.stl" "" -- --set Count=abc -o a.stl
row 0 'Type: the text "1.5" is not read|no decimal point|default 0' "" "a.stl" "" -- \
  --set Type=1.5 --set Count=16 -o a.stl
row 0 "Depth: the text \"1,5\" is not read|',' is not the decimal separator|default 20.0" \
  "" "a.stl" "" -- --set Depth=1,5 --set Count=16 -o a.stl
row 0 "Depth: the text \"12.5\" is not read|'.' is not the decimal separator" "" "a.stl" "" \
  LC_ALL=de_DE.UTF-8 -- --set Depth=12.5 --set Count=16 -o a.stl
row 0 "" "closed" "a.stl" "" LC_ALL=de_DE.UTF-8 -- --set Depth=12,5 --set Count=16 -o a.stl
row 0 'Type: the text "3 ; spur ring" is not read|no comments' "" "a.stl" "" -- \
  commented.ini -o a.stl
row 0 'Count: the text "abc" is not read' \
  "Count      = abc       default (text not read), the module uses 32" "" "torvik.obj" -- \
  --set Count=abc --set AspectRate=1 --info
row 0 'Crystal: the text "yes" is not read|not a word' "" "a.ply" "" -- \
  --set Crystal=yes --set Count=16 -o a.ply
# --strict stops before the module runs.
row 2 'Count: the text "abc" is not read|--strict' "" "" "a.stl" -- \
  --set Count=abc --strict -o a.stl
row 0 "" "closed" "a.stl" "" -- "$examples/type-4-helical-ring.ini" --strict -o a.stl
# A grid no float holds is not written, whatever the format; --info prints what it can.
row 1 "the grid does not fit single-precision floats|Depth -1e+300 is too deep" "" "" \
  "a.obj a.glb a.3mf a.stl a.ply" -- --set Depth=-1e300 -o a.obj -o a.glb -o a.3mf -o a.stl -o a.ply
row 1 "Depth -1e+40 is too deep" "" "" "a.obj" -- --set Depth=-1e40 -o a.obj
row 1 "the tip radius of 1e+39 mm is too large" "" "" "a.3mf" -- --scale 1e39 -o a.3mf
row 1 "the width of 1e+39 mm is too large" "" "" "a.stl" -- --width 1e39 -o a.stl
row 1 "the width of 1e+39 mm is too large" "" "" "a.glb" -- --set Count=16 --width 1e39 --mate 12 -o a.glb
row 1 "Depth -1e+300 is too deep" "header    Torvik,6|Depth      = -1e300|mesh      not made" \
  "" "torvik.obj" -- --set Depth=-1e300 --info
# An empty surface is not written.
row 1 "the surface is empty: Count 0 makes no teeth" "" "" "a.stl a.3mf" -- \
  --set Count=0 -o a.stl -o a.3mf
row 1 "the surface is empty: Type 8 is no profile" "" "" "a.stl" -- --set Type=8 -o a.stl
# Nor an outline of one, nor of a grid no float holds, nor of an open wheel, whose loops
# do not close: no part can be cut from them, so nothing is written, the mesh beside
# it neither.
row 1 "the surface is empty: Count 0 makes no teeth" "" "" "a.svg a.dxf" -- \
  --set Count=0 -o a.svg -o a.dxf
row 1 "the grid does not fit single-precision floats|Depth -1e+300 is too deep" "" "" \
  "a.svg a.dxf" -- --set Depth=-1e300 -o a.svg -o a.dxf
row 1 "no outline of an open wheel: its 65 rows cover 50% of a turn|AspectRate=1, or at most 16 teeth" \
  "" "" "a.stl a.svg" -- -o a.stl -o a.svg
row 1 "no outline of an open wheel|Crystal=0" "" "" "a.dxf" -- \
  --set AspectRate=1 --set Count=24 --set Crystal=1 -o a.dxf
# Crossing itself: written, with a warning; --info counts the pairs.
row 0 "the surface intersects itself|pairs of faces cross" "closed|face pairs cross" "a.stl" "" -- \
  --set AspectRate=1 --set Type=1 --set Count=2 --info -o a.stl
row 0 "the surface intersects itself|negative Depth" "" "a.stl" "" -- \
  --set Depth=-5 --set Count=16 -o a.stl
row 0 "the wheel is open|the surface intersects itself" "face pairs cross" "a.stl" "" -- \
  --set Depth=-5 --info -o a.stl
row 0 "" "closed (Euler characteristic 0)|crossings none" "a.stl" "" -- \
  "$examples/type-4-helical-ring.ini" --info -o a.stl
# Every destination is checked before anything is written.
row 1 "cannot write /nonexistent/x.obj" "" "" "good.stl" -- -o good.stl -o /nonexistent/x.obj
row 1 "unknown output format for bad.dwg" "" "" "good.stl" -- -o good.stl -o bad.dwg
row 1 "cannot write none/p.png" "" "" "good.stl" -- -o good.stl --preview none/p.png
# A settings file the module does not read ends the run before any file is read or
# written: exit 1, the path and the reason; never a report of settings the module
# never saw, nor a run on its defaults.
fx=$fixtures
limit="the module reads settings files of at most 16 MiB (16777216 bytes)"
row 1 "cannot use settings file $fx/big.ini: it holds 16777217 bytes, and $limit" - "" \
  "torvik.obj" -- "$fx/big.ini" --info
row 1 "cannot use settings file $fx/big.ini: it holds 16777217 bytes" - "" "a.stl" -- \
  "$fx/big.ini" --set Count=3 -o a.stl
row_timeout=3  # it used to read for 36 s
row 1 "cannot use settings file $fx/sparse.ini: it holds 2147483648 bytes, and $limit" - "" \
  "torvik.obj" -- "$fx/sparse.ini" --info
row_timeout=10
row 1 "cannot use settings file $fx/fifo.ini: it is a FIFO, and the module reads only regular files" \
  - "" "a.stl" -- "$fx/fifo.ini" -o a.stl
row 1 "it is a FIFO" - "" "a.stl" -- "$fx/fifo.ini" --set Count=3 -o a.stl
row 1 "cannot use settings file /dev/zero: it is a character device" - "" "a.stl" -- /dev/zero -o a.stl
row 1 "cannot use settings file $fx: it is a directory" - "" "a.stl" -- "$fx" -o a.stl
row 1 "cannot use settings file $fx/empty.ini: it is empty, and the module reads settings files of 1 byte to 16 MiB" \
  - "" "a.stl" -- "$fx/empty.ini" -o a.stl
row 1 "cannot use settings file $fx/caf\\xE9.ini: its path is not UTF-8|the module is given paths as UTF-16" \
  - "" "torvik.obj" -- "$fx/caf"$'\xe9'".ini" --info
row 1 "its path is not UTF-8" - "" "a.stl" -- "$fx/caf"$'\xe9'".ini" --set Count=3 -o a.stl
row 1 "cannot read settings file missing.ini: No such file or directory" - "" "a.stl" -- \
  missing.ini -o a.stl
# A file the user may not read. Permissions do not stop root, so a root run of this
# test runs these rows as an unprivileged user, in a run directory open to that user.
[ "$(id -u)" -ne 0 ] || runner=(bash -c \
  'chmod 1777 . && exec setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"' unprivileged)
row 1 "cannot read settings file $fx/locked.ini: Permission denied" - "" "a.stl" -- \
  "$fx/locked.ini" -o a.stl
row 1 "cannot read settings file $fx/locked.ini: Permission denied" - "" "torvik.obj" -- \
  "$fx/locked.ini" --set Count=3 --info
runner=()
# The module file too must be a regular file before the loader opens it.
row 1 "cannot load module $fx/fifo.kvp: not a regular file" - "" "a.stl" -- \
  --module "$fx/fifo.kvp" -o a.stl
row 1 "cannot load module /dev/zero: not a regular file" - "" "a.stl" -- --module /dev/zero -o a.stl
# The module reads what the command line reports: a file at the limit itself, and the
# private copy of --set, which has no name on disk (/proc/self/fd/N).
row 0 "" "$ring_header|Type       = 4|Count      = 12|$ring_mesh" "" "torvik.obj" -- \
  "$fx/limit.ini" --info
row 0 "" "$ring_header|Type       = 4|Count      = 12|$ring_mesh" "" "torvik.obj" -- \
  --set Type=4 --set Count=12 --info
row 0 "" "$ring_header|Type       = 4|Count      = 12|$ring_mesh" "" "torvik.obj" -- \
  "$fx/ring.ini" --set Depth=20 --info
# The bounding box in the axes of the STL, OBJ and PLY files.
row 0 "" "bounds    x -50.000 .. 50.000, y -50.000 .. 50.000, z -50.000 .. 50.394 mm (Z up)" "" "" -- \
  "$fx/ring.ini" --info
row 0 "" "bounds    x -50.000 .. 50.000, y -50.000 .. 50.394, z -50.000 .. 50.000 mm (Y up)" "" "" -- \
  "$fx/ring.ini" --info --up y
# A file size limit and a full standard output are errors that say so: exit 1, no
# temporary file, no partial file.
runner=(bash -c 'ulimit -f 20 && exec "$@"' limited)  # 20 KiB
row 1 "cannot write big.stl: File too large" "" "" "big.obj big.stl" -- \
  "$examples/type-4-helical-ring.ini" -o big.stl -o big.obj
runner=(bash -c 'ulimit -f 1 && exec "$@"' limited)  # 1 KiB: not even the settings copy
row 1 "cannot write the temporary settings file: File too large" "" "" "a.stl" \
  -- --set Type=4 -o a.stl --set Depth="$(printf '%*s' 1500 | tr ' ' 7)"
runner=()
if [ -w /dev/full ]; then
  row_stdout=/dev/full
  row 1 "cannot write the standard output: No space left on device" "" "" "a.stl" -- \
    "$fx/ring.ini" -o a.stl
  row 1 "cannot write the standard output: No space left on device" "" "" "" -- "$fx/ring.ini" --info
  row 1 "cannot write the standard output: No space left on device" "" "" "" -- --help
  row_stdout=out.txt
fi

# Help that teaches.
row 0 "" "7 toothed wire|16 teeth in the 65-row grid and 32 in the|129-row grid|Crystal=1|examples/" \
  "" "torvik.obj" -- --help

# A size too small for a file's floats to keep the solid is refused as one too large
# is, the mate's and the print layout's too, naming the option and the range that
# works; --info never calls such a solid closed.
row 1 "the width of 1e-308 mm is too small for a file's floats to keep the solid|use a --width from" \
  "" "" "a.stl" -- --set Count=16 --width 1e-308 --mate 16 -o a.stl
row 1 "the tip radius of 1e-44 mm is too small|use a --scale from" "" "" "a.stl a.obj" -- \
  --set Count=16 --scale 1e-44 -o a.stl -o a.obj
row 1 "the width of 1e-308 mm is too small" "mesh      not made" "" "torvik.obj" -- \
  --set Count=16 --width 1e-308 --info
row 1 "no mate: the pair: the tip radius of 1.2e+38 mm is too large|use a --scale from" "" "" \
  "p.stl p.obj p.glb" -- "$examples/type-4-helical-ring.ini" --scale 1.2e38 --mate 32 -o p.stl -o p.obj -o p.glb
row 1 "no mate: the pair: the tip radius of 9.5e+37 mm is too large|to 9.16e+37 mm" "" "" "p.ply" -- \
  "$examples/type-4-helical-ring.ini" --scale 9.5e37 --mate 32 --mate-layout print -o p.ply
row 0 "" "both wheels" "p.ply" "" -- "$examples/type-4-helical-ring.ini" --scale 9.5e37 --mate 32 -o p.ply
# Options: a number beyond every mate says so; one given twice, or to no effect, is
# warned of and the run goes on.
row 1 "--mate 99999999999999999999 is too large: a mate has from 1 to 32 teeth" "" "" "a.stl" -- \
  --mate 99999999999999999999 -o a.stl
row 0 "warning: --mate is given 3 times: the last, 12, is used" "" "a.stl" "" -- \
  --set Count=16 --mate 16 --mate 14 --mate=12 -o a.stl
row 0 "warning: --width is given 2 times: the last, 30, is used" "" "a.stl" "" -- \
  --set Count=16 --width 20 --width 30 -o a.stl
row 0 "warning: --annotate does nothing here: it acts only with an .svg or .dxf output" "" \
  "a.stl" "" -- --set Count=16 --annotate -o a.stl
row 0 "warning: --mate-layout does nothing here: it acts only with --mate and" "" "a.stl" "" -- \
  --set Count=16 --mate-layout print -o a.stl
row 0 "warning: --up does nothing here: it acts only with an .stl, .obj or .ply output or --info" \
  "" "a.glb" "" -- --set Count=16 --up y -o a.glb
row 0 "" "" "a.svg" "" -- --set Count=16 --annotate --mate 12 --mate-layout print -o a.svg

echo "== --up"
# Y up turns the wheel's axis into Y in STL, OBJ and PLY; GLB and 3MF do not change.
dir=$work/up
mkdir -p "$dir/z" "$dir/y"
settings=$examples/type-4-helical-ring.ini
(cd "$dir/z" && "$torvik" "$settings" -o w.obj -o w.ply -o w.glb -o w.3mf -o w.stl >/dev/null) &&
  (cd "$dir/y" && "$torvik" "$settings" --up y -o w.obj -o w.ply -o w.glb -o w.3mf -o w.stl >/dev/null)
if [ $? -ne 0 ]; then
  echo "FAIL: --up runs"; failures=$((failures + 1))
else
  for same in w.glb w.3mf; do
    if cmp -s "$dir/z/$same" "$dir/y/$same"; then passes=$((passes + 1)); else
      echo "FAIL: --up y changed $same"; failures=$((failures + 1)); fi
  done
  if python3 - "$dir/z" "$dir/y" <<'PY'
import re, struct, sys
def obj(path):
    return [tuple(map(float, l.split()[1:])) for l in open(path) if l.startswith("v ")]
def ply(path):
    data = open(path, "rb").read()
    end = data.index(b"end_header\n") + len(b"end_header\n")
    n = int(re.search(rb"element vertex (\d+)", data[:end]).group(1))
    return [struct.unpack_from("<3f", data, end + 12 * k) for k in range(n)]
def stl(path):
    data = open(path, "rb").read()
    n = struct.unpack_from("<I", data, 80)[0]
    return [struct.unpack_from("<12f", data, 84 + 50 * k) for k in range(n)]
z_up, y_up = sys.argv[1], sys.argv[2]
for name, read in (("w.obj", obj), ("w.ply", ply)):
    z, y = read(f"{z_up}/{name}"), read(f"{y_up}/{name}")
    assert len(z) == len(y), f"{name}: vertex counts differ"
    # (x, y, z) becomes (x, z, -y): the axis, from -50 to 50.39 mm, now runs along Y.
    for a, b in zip(z, y):
        assert b == (a[0], a[2], -a[1] + 0.0), (name, a, b)
    assert max(p[1] for p in y) > 50.3 and min(p[1] for p in y) == -50, f"{name}: Y is not the axis"
for a, b in zip(stl(f"{z_up}/w.stl"), stl(f"{y_up}/w.stl")):
    for k in range(0, 12, 3):  # the normal and the three corners turn alike
        assert (b[k], b[k + 1], b[k + 2]) == (a[k], a[k + 2], -a[k + 1] + 0.0), (a, b)
PY
  then passes=$((passes + 1)); else echo "FAIL: --up y coordinates"; failures=$((failures + 1)); fi
fi

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
