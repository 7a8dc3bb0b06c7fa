// SPDX-License-Identifier: MIT
// The wheels cut across their axis: a mesh's outer outline at a height, ready for the
// lattice's turns, and how fast an outline can move as the height changes, which
// bounds what the heights between two cuts can hold.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "mesh/mesh.h"
#include "parts/meshing.h"
#include "parts/meshing_plane.h"

namespace torvik::parts::meshing {

// A mesh ready to be cut across its axis many times: the triangles that are not
// level, in order of their lowest corners' heights, each with the numbers of its three
// edges (edge k from corner k to k + 1). Holds a pointer to the mesh, which must
// outlive it.
struct Sliceable {
  const mesh::Mesh* mesh = nullptr;
  std::vector<mesh::Triangle> triangles;
  std::vector<std::array<uint32_t, 3>> edgesOf;
  std::vector<double> lows;  // each triangle's lowest corner's height
  double tallest = 0;        // the largest height a triangle spans
  std::size_t edgeCount = 0;
};

Sliceable SliceableOf(const mesh::Mesh& mesh);

// The outer outline of the closed mesh's section at height h: the loop of the
// points where edges cross the height (a vertex at h counts as above it, so every
// crossing edge has one end below), the largest of the loops by area, counter-
// clockwise. Empty when the height misses the mesh.
Loop OuterSection(const Sliceable& sliceable, double h);

// A section's outline with what picks its edges fast: the edges in order of the angle
// about the axis each starts at (turning counter-clockwise, in [0, 2 pi)), and each
// edge's farther end from the axis. The loop starts at its corner of smallest angle.
// A loop with an edge spanning half a turn or more (passing by the axis) is looked at
// whole.
struct Outline {
  Loop loop;
  std::vector<double> angles;        // the edges' start angles, increasing
  std::vector<std::size_t> byAngle;  // the edge (from corner k to k + 1) of each
  std::vector<double> reach;         // of the edge from corner k to corner k + 1
  double widest = 0;                 // the largest angle an edge spans
  bool sorted = false;
};

Outline OutlineOf(Loop loop);

// The largest distance of a vertex from the Z axis.
double LargestRadius(const mesh::Mesh& mesh);

// The most any point of a section's outline moves, per millimetre of height, seen
// turned back by the wheel's twist (`pitch` its tooth pitch in radians, `sign` +1 for
// the module's hand and -1 for the mirrored one).
double UntwistedSpeed(const PairGeometry& pair, const mesh::Mesh& mesh, double pitch, double sign);

}  // namespace torvik::parts::meshing
