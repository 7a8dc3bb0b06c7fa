#include "mesh/export_mesh.h"

#include <charconv>

namespace torvik::mesh {

ExportMesh MakeExportMesh(const Mesh& mesh, double tipRadiusMillimetres) {
  const double factor = tipRadiusMillimetres / kModuleTipRadius;
  ExportMesh out;
  out.positions.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) {
    out.positions.push_back({static_cast<float>(v.x * factor), static_cast<float>(v.y * factor),
                             static_cast<float>(v.z * factor)});
  }
  out.triangles = mesh.triangles;
  return out;
}

std::string FloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value + 0.0f);
  return std::string(text, result.ptr);
}

}  // namespace torvik::mesh
