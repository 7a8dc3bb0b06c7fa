// SPDX-License-Identifier: MIT
// Whether a mesh a caller hands the parts library is the module's wheel for the
// settings the caller names: the search and its proof take the teeth, the twist and
// the pitch from the settings, so a mesh of other teeth would be "proven" at poses
// that do not hold for it.
#pragma once

#include "mesh/mesh.h"
#include "parts/mate.h"

namespace torvik::parts_library {

// True when `given` is, to the bit, the mesh the mesh library makes of the module's
// grid for `settings` (TorvikMeshFromBuffer on the buffer the module fills). The grid
// comes from the module's own generator, built into this library with the module's
// flags, so that the module's call and this one give the same bits.
bool IsModuleMesh(const parts::WheelSettings& settings, const mesh::Mesh& given);

}  // namespace torvik::parts_library
