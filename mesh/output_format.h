// The mesh file formats, chosen by the output file's extension.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "mesh/export_mesh.h"

namespace torvik::mesh {

enum class MeshFormat { kStl, kObj, kPly, kGlb, kThreeMf };

// The format for `file`'s extension (.stl, .obj, .ply, .glb, .3mf, in any case), or
// nothing for another extension.
std::optional<MeshFormat> FormatOf(const std::filesystem::path& file);

// A short name for messages: "binary STL", "Wavefront OBJ", ...
std::string FormatName(MeshFormat format);

// The whole file in `format`; `comment` goes where the format has room for one.
std::string MeshFileBytes(MeshFormat format, const ExportMesh& mesh, const std::string& comment);

}  // namespace torvik::mesh
