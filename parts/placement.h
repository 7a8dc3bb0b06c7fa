// A wheel's mesh where a part stands: scaled to millimetres, mirrored for the
// opposite hand, turned about its axis and moved along X.
#pragma once

#include "mesh/mesh.h"
#include "parts/wheel_sizes.h"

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

// The meshes one after the other as one mesh, the second's vertices numbered on.
mesh::Mesh JoinedMesh(const mesh::Mesh& first, const mesh::Mesh& second);

}  // namespace torvik::parts
