// SPDX-License-Identifier: MIT
// Whether a file's floats can hold a wheel, or a pair, at the sizes a host was given,
// and if not, which size to change and the range of it that works: the command line
// and the page refuse alike, each naming its own option or field.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mesh/mesh.h"

namespace torvik::pair {

// How a host names the two sizes: the command line's options, the page's fields.
struct SizeNames {
  std::string_view tipRadius;  // "--scale"
  std::string_view width;      // "--width"
};
inline constexpr SizeNames kCommandLineSizes{"--scale", "--width"};

// The solids of one file as the host scales them: each mesh times radialFactor across
// its axis and axialFactor along it makes the file's millimetres, at a tip radius of
// tipRadius mm and a face width of width mm (0: the module's proportions, the axis
// scaled with the radius, when proportionalAxialFactor is the axial factor).
struct SizedSolids {
  std::vector<const mesh::Mesh*> meshes;
  double radialFactor = 1;
  double axialFactor = 1;
  double proportionalAxialFactor = 1;
  double tipRadius = 0;
  double width = 0;
};

// Why no file can hold the solids (mesh::CheckFileFloats, each mesh on its own), or
// nothing when every file can: the size to blame, with the range of it that keeps
// the solid, the others held, e.g.
//   the width of 1e-308 mm is too small for a file's floats to keep the solid: two of
//   its vertices would fall on one point; use a --width from 1.18e-37 to 6.8e+37 mm
// A size scales every coordinate of its own alike, and doubling a size doubles every
// float exactly, so a solid kept at one size is kept at its doublings and halvings
// until a coordinate reaches the edge of the floats: the range is found from the
// largest size the floats hold, halving until the solid is lost, then narrowing
// between the last size kept and the first lost.
std::optional<std::string> FileSizeProblem(const SizedSolids& solids, SizeNames names);

}  // namespace torvik::pair
