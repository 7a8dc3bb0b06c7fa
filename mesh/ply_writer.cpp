// SPDX-License-Identifier: MIT
// Binary little-endian PLY: a text header naming a float32 vertex element (x, y, z)
// and a face element of vertex index lists (uchar count, int32 indices), then the
// elements' data.
#include "mesh/byte_append.h"
#include "mesh/export_mesh.h"

namespace torvik::mesh {

std::string PlyBytes(const ExportMesh& mesh, const std::string& comment) {
  std::string out = "ply\nformat binary_little_endian 1.0\ncomment " + CommentLine(comment) +
                    "\ncomment units: millimetres\nelement vertex " +
                    std::to_string(mesh.positions.size()) +
                    "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                    std::to_string(mesh.triangles.size()) +
                    "\nproperty list uchar int vertex_indices\nend_header\n";
  out.reserve(out.size() + mesh.positions.size() * 12 + mesh.triangles.size() * 13);
  for (const Position& p : mesh.positions) {
    for (const float coordinate : p) Append(out, coordinate);
  }
  for (const Triangle& t : mesh.triangles) {
    Append(out, uint8_t{3});
    for (const uint32_t corner : t) Append(out, static_cast<int32_t>(corner));
  }
  return out;
}

}  // namespace torvik::mesh
