// SPDX-License-Identifier: MIT
#include "fuzz/pair_overlap.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <cstddef>

namespace torvik::fuzz {
namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point>;
namespace pmp = CGAL::Polygon_mesh_processing;

// The solid turned by `angle` about the vertical axis through (axisX, 0), with the C
// library's sine and cosine (not the module's, which the search turns by).
SurfaceMesh Turned(const PlacedSolid& solid, double angle, double axisX) {
  SurfaceMesh mesh;
  std::vector<SurfaceMesh::Vertex_index> index;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Writing the bound as k + 2 keeps an empty vector from wrapping the unsigned size and drops an
  // incomplete last triple.
  for (std::size_t k = 0; k + 2 < solid.vertices.size(); k += 3) {
    const double x = solid.vertices[k] - axisX;
    const double y = solid.vertices[k + 1];
    // Shifting by axisX before the turn and back after it keeps the axis fixed: with axisX 10 and
    // a quarter turn, (12, 0) goes to (10, 2).
    index.push_back(
        mesh.add_vertex(Point(c * x - s * y + axisX, s * x + c * y, solid.vertices[k + 2])));
  }
  for (std::size_t k = 0; k + 2 < solid.triangles.size(); k += 3) {
    // The triangles' numbers count vertices in input order, so each must be below index.size();
    // nothing here checks it.
    mesh.add_face(index[solid.triangles[k]], index[solid.triangles[k + 1]],
                  index[solid.triangles[k + 2]]);
  }
  return mesh;
}

}  // namespace

bool SolidsMeet(const PlacedSolid& first, const PlacedSolid& second, double angle, double ratio,
                double axisX) {
  const SurfaceMesh a = Turned(first, angle, 0);
  // The second solid must already stand at axisX, since Turned only rotates it; with ratio 2,
  // angle 0.1 turns it by -0.2.
  const SurfaceMesh b = Turned(second, -ratio * angle, axisX);
  // Without the bounded-side options, a solid wholly inside the other would pass as apart; they
  // need closed meshes.
  return pmp::do_intersect(a, b, CGAL::parameters::do_overlap_test_of_bounded_sides(true),
                           CGAL::parameters::do_overlap_test_of_bounded_sides(true));
}

}  // namespace torvik::fuzz
