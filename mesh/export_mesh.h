// SPDX-License-Identifier: MIT
// The mesh as the file formats carry it: single-precision positions in millimetres.
#pragma once

#include <array>
#include <string>
#include <string_view>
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

// The same with the axis scaled on its own: `radialFactor` millimetres per unit of the
// mesh across the axis, `axialFactor` along it (both positive, so that the faces
// still point outwards). A mesh already in millimetres takes 1 and 1.
ExportMesh ScaledExportMesh(const Mesh& mesh, double radialFactor, double axialFactor,
                            UpAxis up = UpAxis::kZ);

// One of several solids a file holds, under its own name.
struct ExportPart {
  std::string name;
  ExportMesh mesh;
};

// A part of an animated scene: its mesh about its own axis (the mesh's Z), the axis
// standing at offsetX millimetres on X, turning `turns` whole turns over the scene's
// time (counter-clockwise seen from above when positive).
struct TurningPart {
  std::string name;
  ExportMesh mesh;
  double offsetX = 0;
  double turns = 0;
};

// A comment as one line of a file's text: every control character (a line feed, a
// carriage return, a NUL, a tab) becomes a space, so that no text a host is given can
// end a header's line early or add a line of its own. A comment is only ever a note
// to a reader, so it is written mended rather than refused: a module's odd name never
// stops a file.
std::string CommentLine(std::string_view comment);

// Shortest decimal text that reads back as `value`, independent of the C locale.
std::string FloatText(float value);

// One writer per file format: the complete file's bytes.
std::string ObjBytes(const ExportMesh& mesh, const std::string& comment);
std::string StlBytes(const ExportMesh& mesh, const std::string& comment);
std::string PlyBytes(const ExportMesh& mesh, const std::string& comment);
std::string GlbBytes(const ExportMesh& mesh);
std::string ThreeMfBytes(const ExportMesh& mesh, const std::string& title);

// Files of several solids: OBJ with one object ("o NAME") each; 3MF with one object
// and one build item each; glTF binary with one node each and an animation of
// `seconds` in which every part turns about its axis as it says.
std::string ObjBytes(const std::vector<ExportPart>& parts, const std::string& comment);
std::string ThreeMfBytes(const std::vector<ExportPart>& parts, const std::string& title);
std::string GlbBytes(const std::vector<TurningPart>& parts, double seconds);

}  // namespace torvik::mesh
