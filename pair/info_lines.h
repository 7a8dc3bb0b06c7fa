// SPDX-License-Identifier: MIT
// Pieces of the lines --info prints that every host showing a pair prints alike: a
// number with a fixed count of decimals and a mesh's counts. Neither follows the C
// library's locale, so a comma locale changes nothing.
#pragma once

#include <string>

#include "mesh/mesh.h"

namespace torvik::pair {

// `value` with `decimals` digits after the point ("?" for a value too long to write).
std::string Fixed(double value, int decimals);

// A mesh in one line: its counts and whether it is closed.
std::string MeshLine(const mesh::Mesh& mesh, const mesh::MeshMeasures& measures);

}  // namespace torvik::pair
