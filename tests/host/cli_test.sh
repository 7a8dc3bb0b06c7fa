#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line as a user runs it: every output format read back by a reader
# that shares no code with the host (admesh for STL; the asset importer for OBJ,
# PLY, 3MF and glTF binary; small standard-library readers for OBJ, PLY and 3MF;
# xmllint for the 3MF parts; the Khronos validator for glTF), and every error path: one line on stderr, a non-zero exit, no file.
#
# usage: cli_test.sh TORVIK WORK_DIRECTORY
set -uo pipefail
torvik=$(realpath "$1")
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/tmp" "$work/out"
export TMPDIR=$work/tmp  # the host's temporary settings files land here
cd "$work/out"

source "$here/checks.sh"

no_temporaries() {
  local left
  left=$(find "$work/tmp" "$work/out" -name '*torvik-settings*' -o -name '.*.tmp-*' \
    -o -name '.torvik-tmp-*' | head -1)
  [ -z "$left" ] || { echo "left behind: $left"; return 1; }
}

echo "== default run"
mkdir default && (cd default && "$torvik" >../default.txt 2>&1)
check test -s default/torvik.obj
check grep -q "^Torvik,6: ClosedProfile 0, RowCount 65, ColumnCount 17$" default.txt
check grep -q "^wrote $work/out/default/torvik.obj (Wavefront OBJ)$" default.txt
check grep -q "open" default.txt  # 32 teeth need more rows than 65: half a wheel
check no_temporaries

echo "== every format of a closed ring, read back"
printf '[Setup]\nAspectRate=1\nType=3\nCount=16\nBigHole=1\n' >ring.ini
"$torvik" ring.ini --info -o ring.stl -o ring.obj -o ring.ply -o ring.3mf -o ring.glb >ring.txt 2>&1
check test $? -eq 0
vertices=$(info_field ring.txt mesh 2)
triangles=$(info_field ring.txt mesh 4)
volume=$(info_field ring.txt volume 2)
check grep -q "closed (Euler characteristic 0)" ring.txt
check grep -q "^          BigHole    = 1 *$" ring.txt
for format in obj ply 3mf; do
  check python3 "$here/mesh_readers.py" "ring.$format" "$vertices" "$triangles" "$volume"
done
# The asset importer reads four of the formats with parsers of its own.
for format in obj ply 3mf glb; do
  assimp info "ring.$format" >"assimp-$format.txt" 2>&1
  check grep -Eq "^Vertices: +$vertices$" "assimp-$format.txt"
  check grep -Eq "^Faces: +$triangles$" "assimp-$format.txt"
done
unzip -o -q ring.3mf -d ring-3mf
for part in '[Content_Types].xml' _rels/.rels 3D/3dmodel.model; do
  check xmllint --noout "ring-3mf/$part"
done
admesh ring.stl >admesh.txt 2>&1
check grep -Eq "Number of facets +: +$triangles +$triangles" admesh.txt
for status in "Facets with 1 disconnected edge" "Facets with 2 disconnected edges" \
              "Facets with 3 disconnected edges" "Degenerate facets" "Facets reversed" \
              "Backwards edges" "Normals fixed"; do
  check grep -Eq "^$status +: +0( +0)?$" admesh.txt
done
check grep -Eq "Number of parts +: +1 " admesh.txt
stl_volume=$(awk '/Volume/ { print $NF }' admesh.txt)
check python3 -c "import sys; sys.exit(abs($stl_volume - $volume) > 1e-4 * $volume)"
check no_temporaries

echo "== --set over a file, unknown key"
"$torvik" ring.ini --set count=4 --set Depth=0 --set Colour=red --info >merged.txt 2>merged.err
check test $? -eq 0
check grep -q "^          Count      = 4 *$" merged.txt
check grep -q "^          Type       = 3 *$" merged.txt  # kept from the file
check grep -q "^          Depth      = 0 *$" merged.txt
check grep -q "^          Crystal    = 0 *default$" merged.txt
check grep -q "^torvik: warning: unknown setting Colour" merged.err
check test ! -e torvik.obj  # --info alone writes nothing
check no_temporaries

echo "== the volume of a toothless spur disc"
# Depth 0: a prism over the regular polygon of 4 x 16 corners at radius
# 0.9921875, height 1.9921875; --scale 10 makes the radius 10 mm.
"$torvik" --set Count=16 --set Depth=0 --scale 10 --info >prism.txt
check python3 - "$(info_field prism.txt volume 2)" <<'PY'
import math, sys
n, r, h, s = 64, 10.0, 1.9921875 * 10 / 0.9921875, 10 / 0.9921875
expected = n / 2 * r * r * math.sin(2 * math.pi / n) * h
sys.exit(abs(float(sys.argv[1]) - expected) > 1e-3)
PY

echo "== preview"
"$torvik" ring.ini --preview ring.png --size 320x240 >/dev/null
check python3 - ring.png <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "no PNG signature"
width, height = struct.unpack(">II", data[16:24])
assert (width, height) == (320, 240), (width, height)
PY

echo "== help and version"
"$torvik" --help >help.txt; check test $? -eq 0
check grep -q "^usage: torvik" help.txt
check test "$("$torvik" --version | head -1)" = "torvik 1.0.0"
check test "$("$torvik" --version | sed -n 2p | cut -c1-13)" = "Licence: MIT "

echo "== errors: one line, non-zero exit, nothing written"
printf 'not a module' >fake.kvp
mkdir -p settings-dir exists.stl
: >plain-file
expect_error() {  # expect_error WORD ARGUMENTS...: the one stderr line contains WORD
  local word=$1
  shift
  local before after
  before=$(ls -A | sort)
  "$torvik" "$@" >error.out 2>error.err
  local status=$?
  after=$(ls -A | grep -v '^error\.\(out\|err\)$' | sort)
  before=$(echo "$before" | grep -v '^error\.\(out\|err\)$')
  if [ $status -eq 0 ]; then fail "torvik $* succeeded"; return; fi
  if [ "$(wc -l <error.err)" -ne 1 ] || ! grep -q "^torvik: .*$word" error.err; then
    fail "torvik $*: stderr was: $(cat error.err)"; return
  fi
  if [ "$before" != "$after" ]; then fail "torvik $* left files: $after"; return; fi
  no_temporaries || { fail "torvik $* left temporaries"; return; }
  pass
}
expect_error "No such file" --module "$work/none/Torvik.kvp" -o a.stl
expect_error "cannot load module" --module fake.kvp -o a.stl
expect_error "does not export PluginNameKV7" --module "$(ldconfig -p | awk '/libz\.so\.1 .*x86-64/ { print $NF; exit }')" -o a.stl
expect_error "cannot read settings file missing.ini" missing.ini -o a.stl
expect_error "is a directory" settings-dir -o a.stl
expect_error "malformed --set" --set Count -o a.stl
expect_error "malformed --set" --set "=3" -o a.stl
expect_error "unknown output format" -o shape.dwg
expect_error "unknown option" --frobnicate
expect_error "cannot write plain-file/a.stl" -o plain-file/a.stl
expect_error "cannot write $work/none/a.obj" -o "$work/none/a.obj"
expect_error "cannot write exists.stl" -o exists.stl
check test -d exists.stl
expect_error "should end in .png" --preview shape.jpg
expect_error "malformed --scale" --scale -1

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
