// SPDX-License-Identifier: MIT
#include "mesh_library/mesh_arrays.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace torvik::mesh_library {

static_assert(sizeof(mesh::Triangle) == 3 * sizeof(uint32_t), "a triangle is its three indices");

// The most triangles a mesh can hold: more would throw from the copy's resize (and
// 3 x the count would wrap before that), so a larger count is refused as an argument.
const std::size_t kMostTriangles = std::vector<mesh::Triangle>().max_size();

MeshArrays CheckMeshArrays(const double* vertices, std::size_t vertexCount,
                           const uint32_t* triangles, std::size_t triangleCount) {
  if ((vertexCount > 0 && vertices == nullptr) || (triangleCount > 0 && triangles == nullptr) ||
      vertexCount > UINT32_MAX || triangleCount > kMostTriangles) {
    return MeshArrays::kBadArgument;
  }
  for (std::size_t k = 0; k < 3 * triangleCount; ++k) {
    if (triangles[k] >= vertexCount) return MeshArrays::kBadArgument;
  }
  for (std::size_t k = 0; k < 3 * vertexCount; ++k) {
    if (!std::isfinite(vertices[k])) return MeshArrays::kNotFinite;
  }
  return MeshArrays::kUsable;
}

bool OutputFits(const void* array, std::size_t capacity, std::size_t count,
                std::size_t itemsPerRecord) {
  if (count == 0) return true;
  // Divided, not multiplied, so that no count overflows the product.
  return array != nullptr && count <= capacity / itemsPerRecord;
}

mesh::Mesh CopyMesh(const double* vertices, std::size_t vertexCount, const uint32_t* triangles,
                    std::size_t triangleCount) {
  mesh::Mesh copy;
  copy.vertices.resize(vertexCount);
  for (std::size_t k = 0; k < vertexCount; ++k) {
    copy.vertices[k] = {vertices[3 * k], vertices[3 * k + 1], vertices[3 * k + 2]};
  }
  copy.triangles.resize(triangleCount);
  if (triangleCount > 0) {
    std::memcpy(copy.triangles.data(), triangles, triangleCount * sizeof(mesh::Triangle));
  }
  return copy;
}

void StoreMesh(const mesh::Mesh& made, double* vertices, uint32_t* triangles) {
  for (std::size_t k = 0; k < made.vertices.size(); ++k) {
    vertices[3 * k] = made.vertices[k].x;
    vertices[3 * k + 1] = made.vertices[k].y;
    vertices[3 * k + 2] = made.vertices[k].z;
  }
  if (!made.triangles.empty()) {
    std::memcpy(triangles, made.triangles.data(), made.triangles.size() * sizeof(mesh::Triangle));
  }
}

}  // namespace torvik::mesh_library
