// SPDX-License-Identifier: MIT
#include "mesh/output_format.h"

namespace torvik::mesh {

std::optional<MeshFormat> FormatOf(const std::filesystem::path& file) {
  return FormatOfExtension(file.extension().string());
}

std::optional<MeshFormat> FormatOfExtension(std::string extension) {
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (extension == ".stl") return MeshFormat::kStl;
  if (extension == ".obj") return MeshFormat::kObj;
  if (extension == ".ply") return MeshFormat::kPly;
  if (extension == ".glb") return MeshFormat::kGlb;
  if (extension == ".3mf") return MeshFormat::kThreeMf;
  return std::nullopt;
}

std::string_view ExtensionOf(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of("/\\");
  const std::string_view name =
      slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  if (name == "." || name == "..") return {};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot);
}

bool FollowsUpAxis(MeshFormat format) {
  return format == MeshFormat::kStl || format == MeshFormat::kObj || format == MeshFormat::kPly;
}

std::string FormatName(MeshFormat format) {
  switch (format) {
    case MeshFormat::kStl:
      return "binary STL";
    case MeshFormat::kObj:
      return "Wavefront OBJ";
    case MeshFormat::kPly:
      return "binary PLY";
    case MeshFormat::kGlb:
      return "glTF 2.0 binary";
    case MeshFormat::kThreeMf:
      return "3MF";
  }
  return "";
}

std::string MeshFileBytes(MeshFormat format, const ExportMesh& mesh, const std::string& comment) {
  switch (format) {
    case MeshFormat::kStl:
      return StlBytes(mesh, comment);
    case MeshFormat::kObj:
      return ObjBytes(mesh, comment);
    case MeshFormat::kPly:
      return PlyBytes(mesh, comment);
    case MeshFormat::kGlb:
      return GlbBytes(mesh);
    case MeshFormat::kThreeMf:
      return ThreeMfBytes(mesh, comment);
  }
  return "";
}

}  // namespace torvik::mesh
