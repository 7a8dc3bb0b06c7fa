// SPDX-License-Identifier: MIT
// A mesh as the C interfaces take and give it: x, y, z per vertex and three indices per
// triangle, in the caller's flat arrays. One check and one copy for every C library
// that reads such a mesh (the mesh library, the parts library), so that they take and
// refuse the same arrays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "mesh/mesh.h"

namespace torvik::mesh_library {

enum class MeshArrays {
  kUsable,
  kBadArgument,  // a null array with a count, too many vertices or triangles, an index
                 // naming no vertex
  kNotFinite,    // a coordinate is infinite or NaN
};

// Whether the arrays can be read as a mesh: a null array only with a count of 0 (an
// empty mesh is a mesh), at most UINT32_MAX vertices (an index names each) and as many
// triangles as a mesh can hold, every index below vertexCount, every coordinate finite.
MeshArrays CheckMeshArrays(const double* vertices, std::size_t vertexCount,
                           const uint32_t* triangles, std::size_t triangleCount);

// Whether the caller's array of `capacity` items has room for `count` records of
// `itemsPerRecord` items each, which a function is about to write there: null only
// when nothing is written, as for the arrays read.
bool OutputFits(const void* array, std::size_t capacity, std::size_t count,
                std::size_t itemsPerRecord);

// The arrays (checked) as a mesh.
mesh::Mesh CopyMesh(const double* vertices, std::size_t vertexCount, const uint32_t* triangles,
                    std::size_t triangleCount);

// `made` into 3 x its vertices doubles and 3 x its triangles indices.
void StoreMesh(const mesh::Mesh& made, double* vertices, uint32_t* triangles);

}  // namespace torvik::mesh_library
