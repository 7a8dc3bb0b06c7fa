#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Independent readers for the host's OBJ, PLY and 3MF files.

usage: mesh_readers.py FILE VERTICES TRIANGLES [VOLUME]

Reads FILE by its extension with nothing but the standard library, checks that it
holds VERTICES vertices and TRIANGLES triangles, that every edge is used by
exactly two triangles in opposite directions (a closed surface turned one way),
and, when VOLUME is given, that the enclosed volume matches it within 1e-5.
Exits 1 with a message on the first mismatch.
"""
import struct
import sys
import xml.etree.ElementTree as ET
import zipfile

CORE = "{http://schemas.microsoft.com/3dmanufacturing/core/2015/02}"


def read_obj(path):
    vertices, triangles = [], []
    with open(path, encoding="ascii") as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            if fields[0] == "v":
                vertices.append(tuple(float(x) for x in fields[1:4]))
            elif fields[0] == "f":
                corners = [int(x.split("/")[0]) - 1 for x in fields[1:]]
                if len(corners) != 3:
                    raise SystemExit("OBJ face with %d corners" % len(corners))
                triangles.append(tuple(corners))
    return vertices, triangles


def read_ply(path):
    data = open(path, "rb").read()
    end = data.index(b"end_header\n") + len(b"end_header\n")
    header = data[:end].decode("ascii").splitlines()
    if header[0] != "ply" or header[1] != "format binary_little_endian 1.0":
        raise SystemExit("not a binary little-endian PLY: %r" % header[:2])
    counts = {}
    properties = []
    for line in header:
        words = line.split()
        if words[0] == "element":
            counts[words[1]] = int(words[2])
        elif words[0] == "property":
            properties.append(" ".join(words[1:]))
    expected = ["float x", "float y", "float z", "list uchar int vertex_indices"]
    if properties != expected:
        raise SystemExit("unexpected PLY properties %r" % properties)
    at = end
    vertices = []
    for _ in range(counts["vertex"]):
        vertices.append(struct.unpack_from("<3f", data, at))
        at += 12
    triangles = []
    for _ in range(counts["face"]):
        (n,) = struct.unpack_from("<B", data, at)
        if n != 3:
            raise SystemExit("PLY face with %d corners" % n)
        triangles.append(struct.unpack_from("<3i", data, at + 1))
        at += 13
    if at != len(data):
        raise SystemExit("PLY has %d bytes after its faces" % (len(data) - at))
    return vertices, triangles


def read_3mf(path):
    with zipfile.ZipFile(path) as package:
        if package.testzip() is not None:
            raise SystemExit("3MF entry with a bad CRC")
        names = set(package.namelist())
        for required in ("[Content_Types].xml", "_rels/.rels", "3D/3dmodel.model"):
            if required not in names:
                raise SystemExit("3MF lacks " + required)
        types = ET.fromstring(package.read("[Content_Types].xml"))
        defaults = {d.get("Extension"): d.get("ContentType") for d in types}
        if defaults.get("model") != "application/vnd.ms-package.3dmanufacturing-3dmodel+xml":
            raise SystemExit("3MF content types lack the model type")
        rels = ET.fromstring(package.read("_rels/.rels"))
        targets = [r.get("Target") for r in rels
                   if r.get("Type") == "http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"]
        if targets != ["/3D/3dmodel.model"]:
            raise SystemExit("3MF relationship points at %r" % targets)
        model = ET.fromstring(package.read("3D/3dmodel.model"))
    if model.tag != CORE + "model" or model.get("unit") != "millimeter":
        raise SystemExit("3MF model tag %s unit %s" % (model.tag, model.get("unit")))
    objects = model.findall(CORE + "resources/" + CORE + "object")
    items = model.findall(CORE + "build/" + CORE + "item")
    if len(objects) != 1 or [i.get("objectid") for i in items] != [objects[0].get("id")]:
        raise SystemExit("3MF build does not place its one object")
    mesh = objects[0].find(CORE + "mesh")
    vertices = [tuple(float(v.get(a)) for a in "xyz") for v in mesh.iter(CORE + "vertex")]
    triangles = [tuple(int(t.get(a)) for a in ("v1", "v2", "v3")) for t in mesh.iter(CORE + "triangle")]
    return vertices, triangles


def check_closed(vertices, triangles):
    directed = {}
    for t in triangles:
        if len(set(t)) != 3 or max(t) >= len(vertices) or min(t) < 0:
            raise SystemExit("bad triangle %r" % (t,))
        for a, b in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
            directed[(a, b)] = directed.get((a, b), 0) + 1
    for (a, b), uses in directed.items():
        if uses != 1 or directed.get((b, a)) != 1:
            raise SystemExit("edge %d-%d used %d times, back %r" % (a, b, uses, directed.get((b, a))))


def volume(vertices, triangles):
    total = 0.0
    for a, b, c in triangles:
        (ax, ay, az), (bx, by, bz), (cx, cy, cz) = vertices[a], vertices[b], vertices[c]
        total += ax * (by * cz - bz * cy) + ay * (bz * cx - bx * cz) + az * (bx * cy - by * cx)
    return total / 6


def main():
    path, want_vertices, want_triangles = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    reader = {"obj": read_obj, "ply": read_ply, "3mf": read_3mf}[path.rsplit(".", 1)[1].lower()]
    vertices, triangles = reader(path)
    if (len(vertices), len(triangles)) != (want_vertices, want_triangles):
        raise SystemExit("%s: %d vertices, %d triangles; expected %d, %d" % (
            path, len(vertices), len(triangles), want_vertices, want_triangles))
    check_closed(vertices, triangles)
    if len(sys.argv) > 4:
        want = float(sys.argv[4])
        got = volume(vertices, triangles)
        if abs(got - want) > 1e-5 * abs(want):
            raise SystemExit("%s: volume %f, expected %f" % (path, got, want))
    print("%s: %d vertices, %d triangles, closed" % (path, len(vertices), len(triangles)))


main()
