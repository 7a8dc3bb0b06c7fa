// The parts library behind its C interface: the caller's records checked and copied
// into the C++ parts library's, and its results copied back. Nothing here is geometry
// of its own.
#include "torvik/torvik_parts.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "mesh/mesh.h"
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

// The caller's mesh, its indices checked against its vertices.
bool MeshOf(const double* vertices, std::size_t vertexCount, const uint32_t* triangles,
            std::size_t triangleCount, mesh::Mesh& out) {
  if (vertices == nullptr || triangles == nullptr || vertexCount == 0 || triangleCount == 0) {
    return false;
  }
  out.vertices.resize(vertexCount);
  for (std::size_t k = 0; k < vertexCount; ++k) {
    out.vertices[k] = {vertices[3 * k], vertices[3 * k + 1], vertices[3 * k + 2]};
    if (!std::isfinite(out.vertices[k].x) || !std::isfinite(out.vertices[k].y) ||
        !std::isfinite(out.vertices[k].z)) {
      return false;
    }
  }
  out.triangles.resize(triangleCount);
  for (std::size_t k = 0; k < triangleCount; ++k) {
    for (std::size_t c = 0; c < 3; ++c) {
      if (triangles[3 * k + c] >= vertexCount) return false;
      out.triangles[k][c] = triangles[3 * k + c];
    }
  }
  return true;
}

void CopyReason(const std::string& text, char* reason, std::size_t reasonSize) {
  if (reason == nullptr || reasonSize == 0) return;
  const std::size_t length = std::min(text.size(), reasonSize - 1);
  std::memcpy(reason, text.data(), length);
  reason[length] = '\0';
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
      CopyReason(*refusal, reason, reasonSize);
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
    CopyReason(parts::DepthText(p.settings.depth), out.depthText, sizeof out.depthText);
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
  if (first == nullptr || plan == nullptr || meshing == nullptr || !ScaleUsable(firstScale) ||
      !ScaleUsable(&plan->scale) || !PositiveFinite(plan->depth) || plan->settings.count < 1 ||
      first->count < 1) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  try {
    mesh::Mesh firstMesh, mateMesh;
    if (!MeshOf(firstVertices, firstVertexCount, firstTriangles, firstTriangleCount, firstMesh) ||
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
        SettingsOf(*first), {firstScale->radial, firstScale->axial}, p, firstMesh, mateMesh);
    if (!m.proven) return TORVIK_PARTS_NOT_PROVEN;
    *meshing = {
        m.centreDistance, m.phase, m.ratio, m.engagement, m.clearance, m.missedMotion, m.poses,
        m.heights,        1,       0};
    return TORVIK_PARTS_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_PARTS_NO_MEMORY;
  }
}

TORVIK_PARTS_API int TorvikPlaceMesh(const double* vertices, size_t vertexCount,
                                     const uint32_t* triangles, size_t triangleCount,
                                     const TorvikWheelScale* scale, int32_t mirrored, double turn,
                                     double offsetX, double* placedVertices,
                                     uint32_t* placedTriangles) {
  if (!ScaleUsable(scale) || (mirrored != 0 && mirrored != 1) || !std::isfinite(turn) ||
      !std::isfinite(offsetX) || placedVertices == nullptr || placedTriangles == nullptr) {
    return TORVIK_PARTS_BAD_ARGUMENT;
  }
  try {
    mesh::Mesh moduleMesh;
    if (!MeshOf(vertices, vertexCount, triangles, triangleCount, moduleMesh)) {
      return TORVIK_PARTS_BAD_ARGUMENT;
    }
    const mesh::Mesh placed = parts::PlacedMesh(
        moduleMesh, {{scale->radial, scale->axial}, mirrored == 1, turn, offsetX});
    for (std::size_t k = 0; k < placed.vertices.size(); ++k) {
      placedVertices[3 * k] = placed.vertices[k].x;
      placedVertices[3 * k + 1] = placed.vertices[k].y;
      placedVertices[3 * k + 2] = placed.vertices[k].z;
    }
    for (std::size_t k = 0; k < placed.triangles.size(); ++k) {
      for (std::size_t c = 0; c < 3; ++c) placedTriangles[3 * k + c] = placed.triangles[k][c];
    }
    return TORVIK_PARTS_OK;
  } catch (const std::bad_alloc&) {
    return TORVIK_PARTS_NO_MEMORY;
  }
}

}  // extern "C"
