// SPDX-License-Identifier: MIT
#include "mesh/export_mesh.h"

#include <charconv>

namespace torvik::mesh {

ExportMesh MakeExportMesh(const Mesh& mesh, double tipRadiusMillimetres, UpAxis up) {
  const double factor = tipRadiusMillimetres / kModuleTipRadius;
  return ScaledExportMesh(mesh, factor, factor, up);
}

ExportMesh ScaledExportMesh(const Mesh& mesh, double radialFactor, double axialFactor, UpAxis up) {
  ExportMesh out;
  out.positions.reserve(mesh.vertices.size());
  for (const Vertex& v : mesh.vertices) {
    const float x = static_cast<float>(v.x * radialFactor);
    const float y = static_cast<float>(v.y * radialFactor);
    const float z = static_cast<float>(v.z * axialFactor);
    if (up == UpAxis::kZ) {
      out.positions.push_back({x, y, z});
    } else {
      out.positions.push_back({x, z, -y + 0.0f});
    }
  }
  out.triangles = mesh.triangles;
  return out;
}

std::string CommentLine(std::string_view comment) {
  constexpr char kFirstPrintable = ' ';
  constexpr char kDelete = '\x7f';
  std::string line(comment);
  for (char& c : line) {
    if ((c >= 0 && c < kFirstPrintable) || c == kDelete) c = ' ';
  }
  return line;
}

std::string FloatText(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value + 0.0f);
  return std::string(text, result.ptr);
}

}  // namespace torvik::mesh
