// SPDX-License-Identifier: MIT
// A wheel's mesh where a part stands: scaled to millimetres, mirrored for the
// opposite hand, turned about its axis and moved along X.
#pragma once

#include <string>

#include "mesh/mesh.h"
#include "mesh/outline.h"
#include "sizes/wheel_sizes.h"

namespace torvik::parts {

struct Placement {
  WheelScale scale;
  bool mirrored = false;  // y -> -y before the turn, with every triangle turned around
  double turn = 0;        // radians about the axis, counter-clockwise seen from above
  double offsetX = 0;     // mm: where its axis stands on the X axis
};

// The module's mesh placed: x' = cos(turn) x - sin(turn) y' + offsetX and so on, where
// y' is -y when mirrored. A mirrored mesh has its triangles' corners in the reverse
// order, so that they still face outwards and its volume stays positive.
mesh::Mesh PlacedMesh(const mesh::Mesh& moduleMesh, const Placement& placement);

// The module's outline placed as PlacedMesh places its mesh, its points by the very
// same steps, as one part of a drawing named `name`: a mirrored outline's loops are
// turned back, so that the outer one still runs counter-clockwise.
mesh::OutlinePart PlacedOutline(const mesh::Outline& moduleOutline, const Placement& placement,
                                std::string name);

// The meshes one after the other as one mesh, the second's vertices numbered on.
mesh::Mesh JoinedMesh(const mesh::Mesh& first, const mesh::Mesh& second);

}  // namespace torvik::parts
