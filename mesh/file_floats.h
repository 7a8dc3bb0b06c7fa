// SPDX-License-Identifier: MIT
// Whether a file's single-precision floats keep the solid a mesh is. Every file of a
// mesh is checked so before its bytes are made (the mesh library's file bytes, the
// pair's files, the command line's and the page's), so that no host writes a
// coordinate that is not finite, nor a solid that rounding has collapsed.
#pragma once

#include "mesh/mesh.h"

namespace torvik::mesh {

enum class FileFloats {
  kKept,
  kBeyondRange,  // a scaled coordinate is not finite, or rounds to an infinite float
  kMerged,       // two of the mesh's vertices round to one position
  kTurned,       // a triangle's rounded corners lie on one line or turn the other way
  kSubnormal,    // a coordinate other than 0 rounds to a subnormal float (below 2^-126)
};

// What becomes of `mesh`, scaled by radialFactor across its axis and axialFactor along
// it as ScaledExportMesh scales it, once each coordinate is rounded to the nearest
// float. The solid is kept when every coordinate stays finite, the mesh's distinct
// vertices stay distinct (a reader that welds by position, as STL readers must, finds
// the same vertices), and every triangle keeps its turning: the normal of its rounded
// corners points the way the normal of its exact corners does (a positive dot product
// of the two), so that no face collapses onto a line or turns inside out. Which axis
// is up does not matter: turning it swaps and negates coordinates, which is exact.
// Nor may a coordinate other than 0 fall among the subnormal floats, whose precision
// shrinks with their size: above them a float is within 2^-24 of its double whatever
// the size, so a solid kept at one size is kept at every size of the float range,
// and what a file holds does not hang on where among the smallest floats it lies.
// The faults are found in the order of the enumeration: a merge before a turn, and
// either before a subnormal coordinate.
FileFloats CheckFileFloats(const Mesh& mesh, double radialFactor, double axialFactor);

}  // namespace torvik::mesh
