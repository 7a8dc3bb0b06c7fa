// SPDX-License-Identifier: MIT
#include "mesh/self_intersection.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>

#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace torvik::mesh {

std::optional<int64_t> SelfIntersectingFacePairs(const Mesh& mesh) {
  namespace pmp = CGAL::Polygon_mesh_processing;
  using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
  using Point = Kernel::Point_3;
  using SurfaceMesh = CGAL::Surface_mesh<Point>;
  using Face = SurfaceMesh::Face_index;

  if (mesh.triangles.empty()) return std::nullopt;
  std::vector<Point> points;
  points.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) points.emplace_back(v.x, v.y, v.z);
  std::vector<std::array<std::size_t, 3>> faces;
  faces.reserve(mesh.triangles.size());
  for (const Triangle& t : mesh.triangles) faces.push_back({t[0], t[1], t[2]});
  if (!pmp::is_polygon_soup_a_polygon_mesh(faces)) return std::nullopt;

  SurfaceMesh surface;
  pmp::polygon_soup_to_polygon_mesh(points, faces, surface);
  std::vector<std::pair<Face, Face>> pairs;
  pmp::self_intersections(CGAL::faces(surface), surface, std::back_inserter(pairs));
  return static_cast<int64_t>(pairs.size());
}

}  // namespace torvik::mesh
