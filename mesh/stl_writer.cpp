// SPDX-License-Identifier: MIT
// Binary STL: an 80-byte header, the triangle count as uint32, then per triangle
// the unit normal and the three corners as float32 and a zero uint16, all
// little-endian. Corners run counter-clockwise seen from outside.
#include <cmath>

#include "facts/unicode_text.h"
#include "mesh/byte_append.h"
#include "mesh/export_mesh.h"
#include "mesh/vector_math.h"

namespace torvik::mesh {
namespace {

constexpr std::size_t kHeaderBytes = 80;

// A corner as the file holds it, in double: the normal is computed from the rounded
// corners, so that it is the normal of the triangle the file describes.
Vertex Widened(const Position& p) { return {p[0], p[1], p[2]}; }

}  // namespace

std::string StlBytes(const ExportMesh& mesh, const std::string& comment) {
  std::string out;
  out.reserve(kHeaderBytes + 4 + mesh.triangles.size() * 50);
  // Readers take a header starting with "solid" for the text form of STL. A comment
  // too long for the header is cut before a whole character, so that the header
  // stays UTF-8.
  char header[kHeaderBytes + 1];
  facts::CopyCutUtf8("binary STL " + CommentLine(comment), header, sizeof header);
  std::string padded(header);
  padded.resize(kHeaderBytes, ' ');
  out += padded;
  Append(out, static_cast<uint32_t>(mesh.triangles.size()));
  for (const Triangle& t : mesh.triangles) {
    const Position& a = mesh.positions[t[0]];
    const Position& b = mesh.positions[t[1]];
    const Position& c = mesh.positions[t[2]];
    Vertex normal = Cross(Minus(Widened(b), Widened(a)), Minus(Widened(c), Widened(a)));
    const double length = std::sqrt(Dot(normal, normal));
    if (length > 0) {
      normal.x /= length;
      normal.y /= length;
      normal.z /= length;
    }
    Append(out, static_cast<float>(normal.x));
    Append(out, static_cast<float>(normal.y));
    Append(out, static_cast<float>(normal.z));
    for (const Position* p : {&a, &b, &c}) {
      for (const float coordinate : *p) Append(out, coordinate);
    }
    Append(out, uint16_t{0});
  }
  return out;
}

}  // namespace torvik::mesh
