// SPDX-License-Identifier: MIT
// Wavefront OBJ: text, one "v x y z" line per vertex and one "f a b c" line per
// triangle with 1-based vertex numbers, counter-clockwise seen from outside.
#include "mesh/export_mesh.h"

namespace torvik::mesh {

std::string ObjBytes(const ExportMesh& mesh, const std::string& comment) {
  std::string out = "# " + CommentLine(comment) + "\n# units: millimetres\no torvik\n";
  for (const Position& p : mesh.positions) {
    out += "v " + FloatText(p[0]) + ' ' + FloatText(p[1]) + ' ' + FloatText(p[2]) + '\n';
  }
  for (const Triangle& t : mesh.triangles) {
    out += "f " + std::to_string(t[0] + 1) + ' ' + std::to_string(t[1] + 1) + ' ' +
           std::to_string(t[2] + 1) + '\n';
  }
  return out;
}

std::string ObjBytes(const std::vector<ExportPart>& parts, const std::string& comment) {
  std::string out = "# " + CommentLine(comment) + "\n# units: millimetres\n";
  std::size_t first = 1;  // OBJ numbers the vertices of the whole file from 1
  for (const ExportPart& part : parts) {
    out += "o " + part.name + '\n';
    for (const Position& p : part.mesh.positions) {
      out += "v " + FloatText(p[0]) + ' ' + FloatText(p[1]) + ' ' + FloatText(p[2]) + '\n';
    }
    for (const Triangle& t : part.mesh.triangles) {
      out += "f " + std::to_string(t[0] + first) + ' ' + std::to_string(t[1] + first) + ' ' +
             std::to_string(t[2] + first) + '\n';
    }
    first += part.mesh.positions.size();
  }
  return out;
}

}  // namespace torvik::mesh
