// SPDX-License-Identifier: MIT
// Pieces of the lines --info prints that every host showing a pair prints alike: a
// number with a fixed count of decimals, a mesh's counts and a Depth as a person reads
// it. None of them follows the C library's locale, so a comma locale changes nothing.
#pragma once

#include <string>

#include "mesh/mesh.h"

namespace torvik::pair {

// `value` with `decimals` digits after the point ("?" for a value too long to write).
std::string Fixed(double value, int decimals);

// A mesh in one line: its counts and whether it is closed.
std::string MeshLine(const mesh::Mesh& mesh, const mesh::MeshMeasures& measures);

// A Depth the module reads as `depth`, first in plain decimals, then as the settings
// file holds it: "37.0589924752 (the settings file holds 370589924752e-10)".
std::string DepthReading(double depth);

}  // namespace torvik::pair
