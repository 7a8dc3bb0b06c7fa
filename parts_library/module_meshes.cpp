// SPDX-License-Identifier: MIT
#include "parts_library/module_meshes.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "generator/shape_generator.h"
#include "mesh/grid.h"
#include "settings/shape_settings.h"

namespace torvik::parts_library {
namespace {

// Tells whether a mesh is exactly what the generator makes from a wheel's settings, by generating
// it again and comparing. The generator fills a buffer, which is read as a grid and turned into a
// mesh.
ShapeSettings ModuleSettingsOf(const parts::WheelSettings& s) {
  return {s.aspectRate, s.type, s.count, s.depth, s.crystal, s.bigHole};
}

// Stricter than ==: 0.0 and -0.0 differ, while NaNs with equal bits match.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

bool IsModuleMesh(const parts::WheelSettings& settings, const mesh::Mesh& given) {
  std::vector<std::byte> buffer(mesh::kMeshBufferBytes);
  GeneratorCounters counters;
  ShapeGenerator(buffer.data(), ModuleSettingsOf(settings), counters);
  mesh::Grid grid;
  std::string error;
  if (!mesh::ReadGrid(reinterpret_cast<const unsigned char*>(buffer.data()), grid, error)) {
    return false;
  }
  const mesh::Mesh made = mesh::GridToMesh(grid);
  // Equal counts let the loop below index both meshes. Order matters: the same surface numbered
  // differently is refused.
  if (made.vertices.size() != given.vertices.size() || made.triangles != given.triangles) {
    return false;
  }
  for (std::size_t k = 0; k < made.vertices.size(); ++k) {
    const mesh::Vertex& a = made.vertices[k];
    const mesh::Vertex& b = given.vertices[k];
    if (!SameBits(a.x, b.x) || !SameBits(a.y, b.y) || !SameBits(a.z, b.z)) return false;
  }
  return true;
}

}  // namespace torvik::parts_library
