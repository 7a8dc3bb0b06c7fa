// The mesh as the file formats carry it: single-precision positions in millimetres.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "mesh/mesh.h"
#include "torvik/torvik_plugin.h"

namespace torvik::mesh {

// Tip radius of the module's shapes, in its own coordinate unit.
inline constexpr double kModuleTipRadius = TORVIK_OUTER_RADIUS;
inline constexpr double kDefaultTipRadiusMillimetres = 50.0;

using Position = std::array<float, 3>;

struct ExportMesh {
  std::vector<Position> positions;  // scaled, rounded to float; same order as the mesh
  std::vector<Triangle> triangles;
};

// Which axis of the file the wheel's axis becomes. The module's axis is Z; with Y
// up each point (x, y, z) becomes (x, z, -y), a rotation that keeps the turning of
// the triangles.
enum class UpAxis { kZ, kY };

// Scales the mesh so that the module's tip radius becomes `tipRadiusMillimetres`,
// turns it so that its axis is `up`, and rounds each coordinate to the nearest
// float. Welding happened before, on the doubles, so two vertices that round to one
// float stay two vertices. Every scaled coordinate must lie within the float range.
ExportMesh MakeExportMesh(const Mesh& mesh, double tipRadiusMillimetres, UpAxis up = UpAxis::kZ);

// Shortest decimal text that reads back as `value`, independent of the C locale.
std::string FloatText(float value);

// One writer per file format: the complete file's bytes.
std::string ObjBytes(const ExportMesh& mesh, const std::string& comment);
std::string StlBytes(const ExportMesh& mesh, const std::string& comment);
std::string PlyBytes(const ExportMesh& mesh, const std::string& comment);
std::string GlbBytes(const ExportMesh& mesh);
std::string ThreeMfBytes(const ExportMesh& mesh, const std::string& title);

}  // namespace torvik::mesh
