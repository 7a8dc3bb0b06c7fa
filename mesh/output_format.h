// SPDX-License-Identifier: MIT
// The mesh file formats, chosen by the output file's extension.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "mesh/export_mesh.h"

namespace torvik::mesh {

enum class MeshFormat { kStl, kObj, kPly, kGlb, kThreeMf };

// The format for `file`'s extension (.stl, .obj, .ply, .glb, .3mf, in any case), or
// nothing for another extension.
std::optional<MeshFormat> FormatOf(const std::filesystem::path& file);

// The format for an extension (".stl", ".OBJ", ...), or nothing.
std::optional<MeshFormat> FormatOfExtension(std::string extension);

// The extension of a file name as std::filesystem::path::extension takes it (from the
// last dot of the last component, unless that dot begins it), for names that are
// bytes of no known encoding: both '/' and '\\' end a folder's name.
std::string_view ExtensionOf(std::string_view fileName);

// Whether the file follows --up: STL, OBJ and PLY do; GLB is Y up and 3MF Z up by
// their own definitions, whatever the host asks.
bool FollowsUpAxis(MeshFormat format);

// A short name for messages: "binary STL", "Wavefront OBJ", ...
std::string FormatName(MeshFormat format);

// The whole file in `format`; `comment` goes where the format has room for one.
std::string MeshFileBytes(MeshFormat format, const ExportMesh& mesh, const std::string& comment);

}  // namespace torvik::mesh
