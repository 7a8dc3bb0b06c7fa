// SPDX-License-Identifier: MIT
#include "pair/info_lines.h"

#include <charconv>

namespace torvik::pair {
namespace {

constexpr std::size_t kNumberTextSize = 64;

std::string Written(const char* text, std::to_chars_result result) {
  return result.ec == std::errc() ? std::string(text, static_cast<const char*>(result.ptr))
                                  : std::string("?");
}

}  // namespace

std::string Fixed(double value, int decimals) {
  char text[kNumberTextSize];
  const auto result =
      std::to_chars(text, text + sizeof text, value + 0.0, std::chars_format::fixed, decimals);
  return Written(text, result);
}

std::string MeshLine(const mesh::Mesh& mesh, const mesh::MeshMeasures& measures) {
  std::string line = std::to_string(mesh.vertices.size()) + " vertices, " +
                     std::to_string(mesh.triangles.size()) + " triangles, ";
  if (measures.closed) {
    line += "closed (Euler characteristic " + std::to_string(measures.eulerCharacteristic) + ")";
  } else {
    line += "open (" + std::to_string(measures.boundaryEdges) + " boundary edges";
    if (measures.badEdges > 0) {
      line += ", " + std::to_string(measures.badEdges) + " edges not shared by exactly two faces";
    }
    line += ")";
  }
  return line;
}

}  // namespace torvik::pair
