// SPDX-License-Identifier: MIT
// The parts library behind its C interface: the caller's records checked and copied
// into the C++ parts library's, and its results copied back. Nothing here is geometry
// of its own. Each function checks all it is given before any arithmetic on it, and
// no exception leaves it: each becomes a result.
#include "torvik/torvik_parts.h"

#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>

#include "facts/unicode_text.h"
#include "mesh/mesh.h"
#include "mesh_library/mesh_arrays.h"
#include "parts/fit.h"
#include "parts/mate.h"
#include "parts/meshing.h"
#include "parts/placement.h"
#include "parts_library/module_meshes.h"
#include "parts_library/plan_records.h"
#include "sizes/wheel_sizes.h"

namespace torvik::parts_library {
namespace {

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0; }

bool ScaleUsable(const TorvikWheelScale* scale) {
  return scale != nullptr && PositiveFinite(scale->radial) && PositiveFinite(scale->axial);
}

bool ZeroOrOne(int32_t flag) { return flag == 0 || flag == 1; }

bool SettingsUsable(const TorvikWheelSettings* s) {
  return s != nullptr && ZeroOrOne(s->crystal) && ZeroOrOne(s->bigHole) && s->reserved == 0;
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

bool AllFinite(const mesh::Mesh& m) {
  for (const mesh::Vertex& v : m.vertices) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  }
  return true;
}

// The plan of mateCount teeth of `first`, or the reason it has none.
struct Planned {
  std::optional<parts::MatePlan> plan;
  std::string refusal;
};

Planned PlanFor(const parts::WheelSettings& first, const TorvikWheelScale& scale,
                int64_t mateCount) {
  if (const auto refusal = parts::MateRefusal(first, mateCount)) return {std::nullopt, *refusal};
  const parts::MatePlan plan =
      parts::PlanMate(first, {scale.radial, scale.axial}, static_cast<int32_t>(mateCount));
  if (const auto problem = parts::PlanProblem(plan)) return {std::nullopt, *problem};
  return {plan, {}};
}

// What an exception leaving `body` becomes: memory that could not be had (a count
// beyond what a vector holds among it) or an argument the library cannot work on.
template <typename Body>
int Guarded(Body body) {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return TORVIK_PARTS_NO_MEMORY;
  } catch (const std::length_error&) {
    return TORVIK_PARTS_NO_MEMORY;
  } catch (...) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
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
  if (!PositiveFinite(s.radial) || !PositiveFinite(s.axial)) return TORVIK_PARTS_BAD_ARGUMENT;
  *scale = {s.radial, s.axial};
  return TORVIK_PARTS_OK;
}

TORVIK_PARTS_API int TorvikPlanMate(const TorvikWheelSettings* first,
                                    const TorvikWheelScale* firstScale, int64_t mateCount,
                                    TorvikMatePlan* plan, char* reason, size_t reasonSize) {
  if (!SettingsUsable(first) || plan == nullptr || !ScaleUsable(firstScale) ||
      (reason == nullptr && reasonSize > 0)) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  return Guarded([&] {
    const Planned planned = PlanFor(SettingsOf(*first), *firstScale, mateCount);
    if (!planned.plan) {
      facts::CopyCutUtf8(planned.refusal, reason, reasonSize);
      return TORVIK_PARTS_REFUSED;
    }
    *plan = PlanRecordOf(*planned.plan);
    return TORVIK_PARTS_OK;
  });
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
  if (!SettingsUsable(first) || plan == nullptr || meshing == nullptr || !ScaleUsable(firstScale)) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  // The fit's records: sized by the caller, no shorter than this header's first.
  if ((fit != nullptr && fit->size < TORVIK_FIT_SIZE) ||
      (found != nullptr && found->size < TORVIK_FIT_FOUND_SIZE) ||
      (reason == nullptr && reasonSize > 0)) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  return Guarded([&] {
    const parts::Fit asked =
        fit == nullptr ? parts::Fit{} : parts::Fit{fit->clearance, fit->backlash};
    if (const auto problem = parts::FitValueProblem(asked)) {
      facts::CopyCutUtf8(*problem, reason, reasonSize);
      return TORVIK_PARTS_REFUSED;
    }
    // The search takes its teeth, twist and sizes from the records: they must be the
    // library's own plan for this wheel and count, and the meshes the module's for
    // them, or a pair would be proven at poses that do not hold for what it was given.
    const parts::WheelSettings settings = SettingsOf(*first);
    const Planned planned = PlanFor(settings, *firstScale, plan->settings.count);
    if (!planned.plan || !SamePlan(PlanRecordOf(*planned.plan), *plan)) {
      return TORVIK_PARTS_BAD_ARGUMENT;
    }
    mesh::Mesh firstMesh, mateMesh;
    if (!MeshOf(firstVertices, firstVertexCount, firstTriangles, firstTriangleCount, firstMesh) ||
        !MeshOf(mateVertices, mateVertexCount, mateTriangles, mateTriangleCount, mateMesh) ||
        !IsModuleMesh(settings, firstMesh) || !IsModuleMesh(planned.plan->settings, mateMesh)) {
      return TORVIK_PARTS_BAD_ARGUMENT;
    }
    const parts::Meshing m = parts::MeshPair(settings, {firstScale->radial, firstScale->axial},
                                             *planned.plan, firstMesh, mateMesh, asked);
    if (const auto refusal = parts::FitRefusal(asked, m)) {
      facts::CopyCutUtf8(*refusal, reason, reasonSize);
      return TORVIK_PARTS_REFUSED;
    }
    if (!m.proven) return TORVIK_PARTS_NOT_PROVEN;
    if (!parts::Engages(m, planned.plan->depth)) return TORVIK_PARTS_NOT_ENGAGED;
    *meshing = {
        m.centreDistance, m.phase, m.ratio, m.engagement, m.clearance, m.missedMotion, m.poses,
        m.heights,        1,       0};
    if (found != nullptr) {
      // This header's fields only: a larger record's later ones stay as they were.
      const TorvikFitFound out{found->size, m.fitTight ? 1 : 0, m.backlash, m.growth};
      std::memcpy(found, &out, sizeof out);
    }
    return TORVIK_PARTS_OK;
  });
}

TORVIK_PARTS_API int TorvikPlaceMesh(const double* vertices, size_t vertexCount,
                                     const uint32_t* triangles, size_t triangleCount,
                                     const TorvikWheelScale* scale, int32_t mirrored, double turn,
                                     double offsetX, double* placedVertices,
                                     size_t placedVertexCapacity, uint32_t* placedTriangles,
                                     size_t placedTriangleCapacity) {
  if (!ScaleUsable(scale) || !ZeroOrOne(mirrored) || !std::isfinite(turn) ||
      !std::isfinite(offsetX) ||
      !mesh_library::OutputFits(placedVertices, placedVertexCapacity, vertexCount, 3) ||
      !mesh_library::OutputFits(placedTriangles, placedTriangleCapacity, triangleCount, 3)) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  return Guarded([&] {
    mesh::Mesh moduleMesh;
    if (!MeshOf(vertices, vertexCount, triangles, triangleCount, moduleMesh)) {
      return TORVIK_PARTS_BAD_ARGUMENT;
    }
    const mesh::Mesh placed = parts::PlacedMesh(
        moduleMesh, {{scale->radial, scale->axial}, mirrored == 1, turn, offsetX});
    if (!AllFinite(placed)) return TORVIK_PARTS_BAD_ARGUMENT;
    mesh_library::StoreMesh(placed, placedVertices, placedTriangles);
    return TORVIK_PARTS_OK;
  });
}

TORVIK_PARTS_API const char* TorvikPartsResultText(int result) {
  switch (result) {
    case TORVIK_PARTS_OK:
      return "done";
    case TORVIK_PARTS_BAD_ARGUMENT:
      return "an argument the parts library does not take (a null pointer, a size that is not "
             "positive and finite, a plan or a mesh that does not agree with the wheel's "
             "settings, an array too short for what is written into it)";
    case TORVIK_PARTS_NO_MEMORY:
      return "out of memory";
    case TORVIK_PARTS_REFUSED:
      return "the wheel has no mate of that many teeth";
    case TORVIK_PARTS_NOT_PROVEN:
      return "the mate's place could not be proven clear of the wheel";
    case TORVIK_PARTS_NOT_ENGAGED:
      return parts::kNeverEngages;
    default:
      return "unknown result";
  }
}

}  // extern "C"
