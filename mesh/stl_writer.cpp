// Binary STL: an 80-byte header, the triangle count as uint32, then per triangle
// the unit normal and the three corners as float32 and a zero uint16, all
// little-endian. Corners run counter-clockwise seen from outside.
#include <cmath>

#include "mesh/byte_append.h"
#include "mesh/export_mesh.h"

namespace torvik::mesh {

std::string StlBytes(const ExportMesh& mesh, const std::string& comment) {
  std::string out;
  out.reserve(84 + mesh.triangles.size() * 50);
  // Readers take a header starting with "solid" for the text form of STL.
  std::string header = "binary STL " + comment;
  header.resize(80, ' ');
  out += header;
  Append(out, static_cast<uint32_t>(mesh.triangles.size()));
  for (const Triangle& t : mesh.triangles) {
    const Position& a = mesh.positions[t[0]];
    const Position& b = mesh.positions[t[1]];
    const Position& c = mesh.positions[t[2]];
    const double ux = double(b[0]) - a[0], uy = double(b[1]) - a[1], uz = double(b[2]) - a[2];
    const double vx = double(c[0]) - a[0], vy = double(c[1]) - a[1], vz = double(c[2]) - a[2];
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0) {
      nx /= length;
      ny /= length;
      nz /= length;
    }
    Append(out, static_cast<float>(nx));
    Append(out, static_cast<float>(ny));
    Append(out, static_cast<float>(nz));
    for (const Position* p : {&a, &b, &c}) {
      for (const float coordinate : *p) Append(out, coordinate);
    }
    Append(out, uint16_t{0});
  }
  return out;
}

}  // namespace torvik::mesh
