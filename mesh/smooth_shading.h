// SPDX-License-Identifier: MIT
// Whether smooth shading with sharp edges by angle (the "auto smooth" of 3-D
// programs) shows anything a flat-shaded mesh does not.
#pragma once

#include "mesh/mesh.h"

namespace torvik::mesh {

// True when some edge that two triangles share joins faces that are not in one plane
// at an angle of at most `sharpAngle` radians: only there do smoothed normals differ
// from the faces' own. Faces closer to one plane than a ten-thousandth of a radian
// count as one plane; edges used once or more than twice are sharp.
bool SmoothingShows(const Mesh& mesh, double sharpAngle);

}  // namespace torvik::mesh
