// SPDX-License-Identifier: MIT
// The parts library's exports and the mesh library's that its tests build meshes with,
// each looked up once for the process, as a host does (dlopen, LoadLibraryW).
#pragma once

#include "tests/host_library/library_export.h"
#include "torvik/torvik_mesh.h"
#include "torvik/torvik_parts.h"

namespace torvik::test {

// Of the parts library: PartsFunction<decltype(TorvikScaleOf)>("TorvikScaleOf").
template <typename Function>
Function* PartsFunction(const char* name) {
  return LibraryFunction<Function>(TORVIK_PARTS_LIBRARY_FILE, name);
}

inline const auto scaleOf = PartsFunction<decltype(TorvikScaleOf)>("TorvikScaleOf");
inline const auto planMate = PartsFunction<decltype(TorvikPlanMate)>("TorvikPlanMate");
inline const auto meshPair = PartsFunction<decltype(TorvikMeshPair)>("TorvikMeshPair");
inline const auto placeMesh = PartsFunction<decltype(TorvikPlaceMesh)>("TorvikPlaceMesh");
inline const auto meshFromBuffer =
    MeshFunction<decltype(TorvikMeshFromBuffer)>("TorvikMeshFromBuffer");
inline const auto freeMesh = MeshFunction<decltype(TorvikFreeMesh)>("TorvikFreeMesh");

}  // namespace torvik::test
