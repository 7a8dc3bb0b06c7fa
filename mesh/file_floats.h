// SPDX-License-Identifier: MIT
// Whether a file's single-precision floats keep the solid a mesh is. Every file of a
// mesh is checked so before its bytes are made (the mesh library's file bytes, the
// pair's files, the command line's and the page's), so that no host writes a
// coordinate that is not finite, nor a solid that rounding has collapsed.
#pragma once

#include "mesh/mesh.h"

namespace torvik::mesh {

// The smallest magnitude a double rounds to an infinite float from: the largest float
// plus half of its last step, (2 - 2^-24) x 2^127.
inline constexpr double kFloatOverflow = 0x1.ffffffp+127;

enum class FileFloats {
  kKept,
  kBeyondRange,  // a scaled coordinate is not finite, or rounds to an infinite float
  kMerged,       // two of the mesh's vertices round to one position
  kTurned,       // a triangle that is no sliver turns over or falls onto a line
  kSubnormal,    // a coordinate other than 0 rounds to a subnormal float (below 2^-126)
};

// What becomes of `mesh`, scaled by radialFactor across its axis and axialFactor along
// it as ScaledExportMesh scales it, once each coordinate is rounded to the nearest
// float. The solid is kept when every coordinate stays finite; the mesh's distinct
// vertices stay distinct (a reader that welds by position, as STL readers must, finds
// the same vertices); no coordinate other than 0 falls among the subnormal floats,
// whose precision shrinks with their size; and every triangle keeps its turning: the
// normal of its rounded corners points the way the normal of its exact corners does (a
// positive dot product of the two). A sliver thinner than the rounding of its own
// corners is the one exception: rounding may turn it at every size, each coordinate
// moving by the same share of itself whatever the size, so it is the shape's, which
// the mesh's own rules judge (such a sliver makes the folded surface of a helical
// wheel of two teeth), and no size is to blame. Above the subnormal floats that share
// is at most 2^-24 at every size, so a solid kept at one size is kept at every size
// of the float range. Which axis is up does not matter: turning it swaps and negates
// coordinates, which is exact. The faults are found in the order of the enumeration:
// a merge before a turn, and either before a subnormal coordinate.
FileFloats CheckFileFloats(const Mesh& mesh, double radialFactor, double axialFactor);

}  // namespace torvik::mesh
