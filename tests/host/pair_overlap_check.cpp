// SPDX-License-Identifier: MIT
// A check of a pair of wheels that shares nothing with the code that placed them: it
// reads the two objects of torvik's OBJ file back, makes each a CGAL surface mesh and
// asks CGAL's polygon mesh processing, with exact predicates, whether the two solids
// meet (surfaces crossing or one inside the other) at the placed pose and at poses
// spread over one pitch of the first wheel, the first turned about the Z axis and the
// mate the other way by the ratio about its own axis. It also checks that each object
// is closed with its faces outwards (every edge used once each way, volume positive).
//
// usage: pair_overlap_check FILE.obj CENTRE_MM RATIO FIRST_TEETH POSES [SHIFT_MM]
//   SHIFT_MM moves the mate towards the first before checking (a negative control:
//   a pair pushed together must be found to overlap). Prints one line; exits 0 when
//   the two never meet, 1 when they do, 2 on a bad file.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "obj_pair.h"

namespace {

using torvik::checks::ClosedAndOriented;
using torvik::checks::Object;
using torvik::checks::ReadObj;
using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point = Kernel::Point_3;
using SurfaceMesh = CGAL::Surface_mesh<Point>;
namespace pmp = CGAL::Polygon_mesh_processing;

// The object turned by `angle` about the vertical axis through (axisX, 0).
SurfaceMesh Turned(const Object& object, double angle, double axisX) {
  SurfaceMesh mesh;
  std::vector<SurfaceMesh::Vertex_index> index;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (const auto& v : object.vertices) {
    const double x = v[0] - axisX;
    index.push_back(mesh.add_vertex(Point(c * x - s * v[1] + axisX, s * x + c * v[1], v[2])));
  }
  for (const auto& f : object.faces) mesh.add_face(index[f[0]], index[f[1]], index[f[2]]);
  return mesh;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fputs("usage: pair_overlap_check FILE.obj CENTRE_MM RATIO FIRST_TEETH POSES [SHIFT_MM]\n",
               stderr);
    return 2;
  }
  std::vector<Object> objects;
  if (!ReadObj(argv[1], objects)) {
    std::fprintf(stderr, "%s: not an OBJ file of two objects\n", argv[1]);
    return 2;
  }
  const double centre = std::atof(argv[2]);
  const double ratio = std::atof(argv[3]);
  const int teeth = std::atoi(argv[4]);
  const int poses = std::atoi(argv[5]);
  const double shift = argc > 6 ? std::atof(argv[6]) : 0;
  Object& mate = objects[1];
  for (auto& v : mate.vertices) v[0] -= shift;
  for (const Object& object : objects) {
    const SurfaceMesh mesh = Turned(object, 0, 0);
    if (!ClosedAndOriented(object) || !(pmp::volume(mesh) > 0)) {
      std::fprintf(stderr, "%s: object %s is not closed with its faces outwards\n", argv[1],
                   object.name.c_str());
      return 2;
    }
  }
  const double pitch = 2 * std::numbers::pi / teeth;
  for (int pose = 0; pose < poses; ++pose) {
    const double angle = pitch * pose / poses;
    const SurfaceMesh first = Turned(objects[0], angle, 0);
    const SurfaceMesh second = Turned(mate, -ratio * angle, centre - shift);
    if (pmp::do_intersect(first, second, CGAL::parameters::do_overlap_test_of_bounded_sides(true),
                          CGAL::parameters::do_overlap_test_of_bounded_sides(true))) {
      std::printf("%s: the wheels meet at pose %d of %d (%.6f rad)\n", argv[1], pose, poses, angle);
      return 1;
    }
  }
  std::printf("%s: the wheels never meet at %d poses over a pitch\n", argv[1], poses);
  return 0;
}
