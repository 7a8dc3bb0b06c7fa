// SPDX-License-Identifier: MIT
// Whether two solids meet, by a check that shares nothing with the search that placed
// them: CGAL's polygon mesh processing with exact predicates (surfaces crossing, or one
// inside the other), as tests/host/pair_overlap_check.cpp asks of a written pair. The
// fuzz target of the parts library holds every pair it reports proven to it.
#pragma once

#include <cstdint>
#include <vector>

namespace torvik::fuzz {

struct PlacedSolid {
  std::vector<double> vertices;  // x, y, z per vertex, mm
  std::vector<uint32_t> triangles;
};

// The two solids meet with the first turned by `angle` about the Z axis and the second
// by -ratio x angle about its own axis, which stands at (axisX, 0).
bool SolidsMeet(const PlacedSolid& first, const PlacedSolid& second, double angle, double ratio,
                double axisX);

}  // namespace torvik::fuzz
