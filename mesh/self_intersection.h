// SPDX-License-Identifier: MIT
// Whether a surface crosses itself. Kept apart from the rest of the mesh
// library: it needs an exact-predicate geometry library that only the command line
// links.
#pragma once

#include <cstdint>
#include <optional>

#include "mesh/mesh.h"

namespace torvik::mesh {

// The number of pairs of triangles of `mesh` that intersect each other, decided
// with exact predicates on the doubles. Two triangles that share an edge or a
// corner (a welded vertex) intersect only where they meet beyond it, as folded or
// overlapping faces do. Open surfaces are checked too, as long as every edge has
// at most two faces, turning alike; nothing for a surface that is not such a
// 2-manifold (with or without boundary) or has no face.
std::optional<int64_t> SelfIntersectingFacePairs(const Mesh& mesh);

}  // namespace torvik::mesh
