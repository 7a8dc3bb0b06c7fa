// SPDX-License-Identifier: MIT
// The parts library behind its C interface: the caller's records checked and copied
// into the C++ parts library's, and its results copied back. Nothing here is geometry
// of its own.
#include "torvik/torvik_parts.h"

#include <cmath>
#include <cstring>
#include <new>

#include "facts/unicode_text.h"
#include "mesh/mesh.h"
#include "mesh_library/mesh_arrays.h"
#include "parts/fit.h"
#include "parts/mate.h"
#include "parts/meshing.h"
#include "parts/placement.h"
#include "sizes/wheel_sizes.h"

namespace torvik::parts_library {
namespace {

parts::WheelSettings SettingsOf(const TorvikWheelSettings& s) {
  return {s.aspectRate, s.type, s.count, s.depth, s.crystal != 0, s.bigHole != 0};
}

TorvikWheelSettings CSettingsOf(const parts::WheelSettings& s) {
  return {s.aspectRate, s.type, s.count, s.crystal ? 1 : 0, s.depth, s.bigHole ? 1 : 0, 0};
}

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0; }

bool ScaleUsable(const TorvikWheelScale* scale) {
  return scale != nullptr && PositiveFinite(scale->radial) && PositiveFinite(scale->axial);
}

// The caller's mesh, checked as the mesh library checks one; false when it cannot be
// read as a mesh.
bool MeshOf(const double* vertices, std::size_t vertexCount, const uint32_t* triangles,
            std::size_t triangleCount, mesh::Mesh& out) {
  if (mesh_library::CheckMeshArrays(vertices, vertexCount, triangles, triangleCount) !=
      mesh_library::MeshArrays::kUsable) {
    return false;
  }
  out = mesh_library::CopyMesh(vertices, vertexCount, triangles, triangleCount);
  return true;
}

// Whether `capacity` elements (at `array`) hold `count` items of three each.
bool Holds(const void* array, std::size_t capacity, std::size_t count) {
  return capacity / 3 >= count && (array != nullptr || count == 0);
}

}  // namespace
}  // namespace torvik::parts_library

using namespace torvik;
using namespace torvik::parts_library;

extern "C" {

TORVIK_PARTS_API int TorvikScaleOf(double tipRadius, double width, TorvikWheelScale* scale) {
  if (scale == nullptr || !PositiveFinite(tipRadius) || !std::isfinite(width) || width < 0) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  const parts::WheelScale s = parts::ScaleOf(tipRadius, width);
  *scale = {s.radial, s.axial};
  return TORVIK_PARTS_OK;
}

TORVIK_PARTS_API int TorvikPlanMate(const TorvikWheelSettings* first,
                                    const TorvikWheelScale* firstScale, int64_t mateCount,
                                    TorvikMatePlan* plan, char* reason, size_t reasonSize) {
  if (first == nullptr || plan == nullptr || !ScaleUsable(firstScale) ||
      (reason == nullptr && reasonSize > 0)) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  try {
    const parts::WheelSettings settings = SettingsOf(*first);
    if (const auto refusal = parts::MateRefusal(settings, mateCount)) {
      facts::CopyCutUtf8(*refusal, reason, reasonSize);
      return TORVIK_PARTS_REFUSED;
    }
    const parts::MatePlan p = parts::PlanMate(settings, {firstScale->radial, firstScale->axial},
                                              static_cast<int32_t>(mateCount));
    TorvikMatePlan out{};
    out.settings = CSettingsOf(p.settings);
    out.scale = {p.scale.radial, p.scale.axial};
    out.mirrored = p.mirrored ? 1 : 0;
    out.ratio = p.ratio;
    out.depth = p.depth;
    out.firstTip = p.firstTip;
    out.mateTip = p.mateTip;
    out.firstPitchRadius = p.firstPitchRadius;
    out.matePitchRadius = p.matePitchRadius;
    facts::CopyCutUtf8(parts::DepthText(p.settings.depth), out.depthText, sizeof out.depthText);
    *plan = out;
    return TORVIK_PARTS_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_PARTS_NO_MEMORY;
  }
}

TORVIK_PARTS_API int TorvikMeshPair(const TorvikWheelSettings* first,
                                    const TorvikWheelScale* firstScale, const TorvikMatePlan* plan,
                                    const double* firstVertices, size_t firstVertexCount,
                                    const uint32_t* firstTriangles, size_t firstTriangleCount,
                                    const double* mateVertices, size_t mateVertexCount,
                                    const uint32_t* mateTriangles, size_t mateTriangleCount,
                                    TorvikMeshing* meshing) {
  return TorvikMeshPairFit(first, firstScale, plan, firstVertices, firstVertexCount, firstTriangles,
                           firstTriangleCount, mateVertices, mateVertexCount, mateTriangles,
                           mateTriangleCount, nullptr, meshing, nullptr, nullptr, 0);
}

TORVIK_PARTS_API int TorvikMeshPairFit(const TorvikWheelSettings* first,
                                       const TorvikWheelScale* firstScale,
                                       const TorvikMatePlan* plan, const double* firstVertices,
                                       size_t firstVertexCount, const uint32_t* firstTriangles,
                                       size_t firstTriangleCount, const double* mateVertices,
                                       size_t mateVertexCount, const uint32_t* mateTriangles,
                                       size_t mateTriangleCount, const TorvikFit* fit,
                                       TorvikMeshing* meshing, TorvikFitFound* found, char* reason,
                                       size_t reasonSize) {
  if (first == nullptr || plan == nullptr || meshing == nullptr || !ScaleUsable(firstScale) ||
      !ScaleUsable(&plan->scale) || !PositiveFinite(plan->depth) || plan->settings.count < 1 ||
      first->count < 1) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  // The fit's records: sized by the caller, no shorter than this header's first.
  if ((fit != nullptr && fit->size < TORVIK_FIT_SIZE) ||
      (found != nullptr && found->size < TORVIK_FIT_FOUND_SIZE) ||
      (reason == nullptr && reasonSize > 0)) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  try {
    const parts::Fit asked =
        fit == nullptr ? parts::Fit{} : parts::Fit{fit->clearance, fit->backlash};
    if (const auto problem = parts::FitValueProblem(asked)) {
      facts::CopyCutUtf8(*problem, reason, reasonSize);
      return TORVIK_PARTS_REFUSED;
    }
    // A wheel's mesh has triangles: an empty one is not the module's shape.
    mesh::Mesh firstMesh, mateMesh;
    if (firstTriangleCount == 0 || mateTriangleCount == 0 ||
        !MeshOf(firstVertices, firstVertexCount, firstTriangles, firstTriangleCount, firstMesh) ||
        !MeshOf(mateVertices, mateVertexCount, mateTriangles, mateTriangleCount, mateMesh)) {
      return TORVIK_PARTS_BAD_ARGUMENT;
    }
    parts::MatePlan p;
    p.settings = SettingsOf(plan->settings);
    p.scale = {plan->scale.radial, plan->scale.axial};
    p.mirrored = plan->mirrored != 0;
    p.ratio = plan->ratio;
    p.depth = plan->depth;
    p.firstTip = plan->firstTip;
    p.mateTip = plan->mateTip;
    p.firstPitchRadius = plan->firstPitchRadius;
    p.matePitchRadius = plan->matePitchRadius;
    const parts::Meshing m = parts::MeshPair(
        SettingsOf(*first), {firstScale->radial, firstScale->axial}, p, firstMesh, mateMesh, asked);
    if (const auto refusal = parts::FitRefusal(asked, m)) {
      facts::CopyCutUtf8(*refusal, reason, reasonSize);
      return TORVIK_PARTS_REFUSED;
    }
    if (!m.proven) return TORVIK_PARTS_NOT_PROVEN;
    *meshing = {
        m.centreDistance, m.phase, m.ratio, m.engagement, m.clearance, m.missedMotion, m.poses,
        m.heights,        1,       0};
    if (found != nullptr) {
      // This header's fields only: a larger record's later ones stay as they were.
      const TorvikFitFound out{found->size, m.fitTight ? 1 : 0, m.backlash, m.growth};
      std::memcpy(found, &out, sizeof out);
    }
    return TORVIK_PARTS_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_PARTS_NO_MEMORY;
  }
}

TORVIK_PARTS_API int TorvikPlaceMesh(const double* vertices, size_t vertexCount,
                                     const uint32_t* triangles, size_t triangleCount,
                                     const TorvikWheelScale* scale, int32_t mirrored, double turn,
                                     double offsetX, double* placedVertices,
                                     size_t placedVertexCapacity, uint32_t* placedTriangles,
                                     size_t placedTriangleCapacity) {
  if (!ScaleUsable(scale) || (mirrored != 0 && mirrored != 1) || !std::isfinite(turn) ||
      !std::isfinite(offsetX) || !Holds(placedVertices, placedVertexCapacity, vertexCount) ||
      !Holds(placedTriangles, placedTriangleCapacity, triangleCount)) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  try {
    mesh::Mesh moduleMesh;
    if (!MeshOf(vertices, vertexCount, triangles, triangleCount, moduleMesh)) {
      return TORVIK_PARTS_BAD_ARGUMENT;
    }
    const mesh::Mesh placed = parts::PlacedMesh(
        moduleMesh, {{scale->radial, scale->axial}, mirrored == 1, turn, offsetX});
    mesh_library::StoreMesh(placed, placedVertices, placedTriangles);
    return TORVIK_PARTS_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_PARTS_NO_MEMORY;
  }
}

TORVIK_PARTS_API const char* TorvikPartsResultText(int result) {
  switch (result) {
    case TORVIK_PARTS_OK:
      return "done";
    case TORVIK_PARTS_BAD_ARGUMENT:
      return "an argument the parts library does not take (a null pointer, a size that is not "
             "positive and finite, a mesh that is not the module's shape, an array too short "
             "for what is written into it)";
    case TORVIK_PARTS_NO_MEMORY:
      return "out of memory";
    case TORVIK_PARTS_REFUSED:
      return "the wheel has no mate of that many teeth";
    case TORVIK_PARTS_NOT_PROVEN:
      return "the mate's place could not be proven clear of the wheel";
    default:
      return "unknown result";
  }
}

}  // extern "C"
