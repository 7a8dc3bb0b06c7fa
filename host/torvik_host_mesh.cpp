// The mesh library's grid to mesh and measures behind the C interface: the caller's
// arrays checked and copied in, a mesh handed out as one block the library frees.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>

#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "torvik/torvik_host.h"

namespace torvik::host {
namespace {

bool Finite(const double* values, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (!std::isfinite(values[k])) return false;
  }
  return true;
}

}  // namespace
}  // namespace torvik::host

using torvik::host::Finite;

extern "C" TORVIK_HOST_API int TorvikGridToMesh(int32_t rowCount, int32_t columnCount,
                                                const double* points, TorvikMesh** mesh) {
  if (mesh == nullptr) return TORVIK_MESH_BAD_ARGUMENT;
  *mesh = nullptr;
  if (rowCount < 0 || rowCount > TORVIK_MESH_MAX_ROWS || columnCount < 0 ||
      columnCount > TORVIK_MESH_MAX_COLUMNS) {
    return TORVIK_MESH_BAD_ARGUMENT;
  }
  const std::size_t count =
      static_cast<std::size_t>(rowCount) * static_cast<std::size_t>(columnCount);
  if ((count > 0 && points == nullptr) || !Finite(points, 3 * count))
    return TORVIK_MESH_BAD_ARGUMENT;
  try {
    torvik::mesh::Grid grid;
    grid.rowCount = rowCount;
    grid.columnCount = columnCount;
    grid.points.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
      grid.points[k] = {points[3 * k], points[3 * k + 1], points[3 * k + 2]};
    }
    const torvik::mesh::Mesh made = torvik::mesh::GridToMesh(grid);
    // Three blocks, each of new, given back together by TorvikFreeMesh.
    auto* vertices = new double[3 * made.vertices.size()];
    for (std::size_t k = 0; k < made.vertices.size(); ++k) {
      vertices[3 * k] = made.vertices[k].x;
      vertices[3 * k + 1] = made.vertices[k].y;
      vertices[3 * k + 2] = made.vertices[k].z;
    }
    uint32_t* triangles = nullptr;
    try {
      triangles = new uint32_t[3 * made.triangles.size()];
      *mesh = new TorvikMesh{vertices, made.vertices.size(), triangles, made.triangles.size()};
    } catch (const std::bad_alloc&) {
      delete[] vertices;
      delete[] triangles;
      throw;
    }
    for (std::size_t k = 0; k < made.triangles.size(); ++k) {
      for (std::size_t i = 0; i < 3; ++i) triangles[3 * k + i] = made.triangles[k][i];
    }
    return TORVIK_MESH_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}

extern "C" TORVIK_HOST_API void TorvikFreeMesh(TorvikMesh* mesh) {
  if (mesh == nullptr) return;
  delete[] mesh->vertices;
  delete[] mesh->triangles;
  delete mesh;
}

extern "C" TORVIK_HOST_API int TorvikMeasureMesh(const double* vertices, size_t vertexCount,
                                                 const uint32_t* triangles, size_t triangleCount,
                                                 TorvikMeshMeasures* measures) {
  if (measures == nullptr || (vertexCount > 0 && vertices == nullptr) ||
      (triangleCount > 0 && triangles == nullptr) || vertexCount > UINT32_MAX ||
      !Finite(vertices, 3 * vertexCount)) {
    return TORVIK_MESH_BAD_ARGUMENT;
  }
  for (std::size_t k = 0; k < 3 * triangleCount; ++k) {
    if (triangles[k] >= vertexCount) return TORVIK_MESH_BAD_ARGUMENT;
  }
  try {
    torvik::mesh::Mesh mesh;
    mesh.vertices.resize(vertexCount);
    for (std::size_t k = 0; k < vertexCount; ++k) {
      mesh.vertices[k] = {vertices[3 * k], vertices[3 * k + 1], vertices[3 * k + 2]};
    }
    mesh.triangles.resize(triangleCount);
    for (std::size_t k = 0; k < triangleCount; ++k) {
      mesh.triangles[k] = {triangles[3 * k], triangles[3 * k + 1], triangles[3 * k + 2]};
    }
    const torvik::mesh::MeshMeasures m = torvik::mesh::Measure(mesh);
    *measures = TorvikMeshMeasures{};
    measures->closed = m.closed ? 1 : 0;
    measures->edgeCount = m.edgeCount;
    measures->eulerCharacteristic = m.eulerCharacteristic;
    measures->boundaryEdges = m.boundaryEdges;
    measures->badEdges = m.badEdges;
    measures->volume = m.volume;
    measures->area = m.area;
    const torvik::mesh::Bounds& b = m.bounds;
    const double low[3] = {b.low.x, b.low.y, b.low.z};
    const double high[3] = {b.high.x, b.high.y, b.high.z};
    for (int i = 0; i < 3; ++i) {
      measures->low[i] = low[i];
      measures->high[i] = high[i];
    }
    return TORVIK_MESH_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_MESH_NO_MEMORY;
  }
}
