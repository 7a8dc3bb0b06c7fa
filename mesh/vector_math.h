// SPDX-License-Identifier: MIT
// Three-component arithmetic on doubles: the difference, the dot and the cross
// product, each written once. Every caller rounds the same way through them, so a
// normal, an area or a volume has the same bits wherever it is computed.
#pragma once

#include "mesh/mesh.h"

namespace torvik::mesh {

inline Vertex Minus(const Vertex& a, const Vertex& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

inline double Dot(const Vertex& a, const Vertex& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vertex Cross(const Vertex& a, const Vertex& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

}  // namespace torvik::mesh
