// SPDX-License-Identifier: MIT
// The parts library's C interface, as a host calls it: a wheel's settings and scale, the
// mate's count, TorvikPlanMate, both wheels built by the module's whole call from
// settings files (the mate's Depth as the plan's text) and meshed as the mesh library
// meshes the buffer, then TorvikMeshPair, with one argument spoilt or none.
//
// Input: byte 0 AspectRate 1 (bit 0), Crystal (bit 1), BigHole (bit 2); byte 1 the
// Type (-2 to 9); byte 2 the first's Count (0 to 40); byte 3 the mate's count (-2 to
// 41); byte 4 the Depth (bit 7 clear: 0.5 to 127.5 in steps of 1; set: the raw double
// of bytes 5 to 12); byte 13 the tip radius and byte 14 the width, from tables; byte 15
// what is spoilt, with the raw value of bytes 16 to 23. Missing bytes read as 0.
//
// Properties: every call returns one of its results; a plan given is of positive finite
// sizes with a Depth text; the module's own meshes with the library's own plan are never
// a bad argument; and a pair reported proven is of two closed meshes, engages, and does
// not overlap at poses over a pitch by an independent exact check (CGAL's polygon mesh
// processing on the placed solids, turned with the C library's sine and cosine).
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/pair_overlap.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "torvik/torvik_parts.h"
#include "torvik/torvik_plugin.h"

namespace {

using torvik::fuzz::PlacedSolid;

constexpr double kTips[] = {50, 1, 1e-3, 1e6, 3e38, 1e300, 1e308, 4.9e-324};
constexpr double kWidths[] = {0, 20, 1e-3, 1e300, 1e-308, 400};
// Poses the overlap check looks at over one pitch of the first: none of them a
// lattice's (which divides the pitch evenly from 0), but for the rest pose.
constexpr double kCheckedPoses[] = {0, 0.137, 0.391, 0.618, 0.853};

struct Input {
  const uint8_t* data;
  std::size_t size;
  uint8_t Byte(std::size_t at) const { return at < size ? data[at] : 0; }
  uint64_t Raw(std::size_t at) const {
    uint64_t value = 0;
    for (std::size_t k = 0; k < 8; ++k) value |= uint64_t{Byte(at + k)} << (8 * k);
    return value;
  }
  double Double(std::size_t at) const {
    const uint64_t raw = Raw(at);
    double value;
    std::memcpy(&value, &raw, sizeof value);
    return value;
  }
};

// What is spoilt: the byte's value modulo kSpoilings; values past the last kind spoil
// nothing, so that most inputs are pairs as a host makes them.
enum Spoiling : uint8_t {
  kPlanNumber = 1,  // a double of the plan set to the raw value
  kPlanCount,
  kFirstCount,
  kFirstType,
  kFirstDepth,
  kFirstScale,
  kMateVertex,
  kFirstVertexUlp,
  kMeshesSwapped,
  kFewerMateTriangles,
  kHugeFirstTriangles,
  kMateOfOtherType,
  kFirstOfOtherCount,
  kMirroredToggled,
  kDepthText,
  kSpoilings = 32,
};

struct Scratch {
  std::string file;
  std::u16string path;
  std::vector<unsigned char> buffer = std::vector<unsigned char>(torvik::mesh::kMeshBufferBytes);
};

Scratch& TheScratch() {
  static Scratch scratch = [] {
    Scratch s;
    const char* directory = std::getenv("TMPDIR");
    s.file = std::string(directory != nullptr ? directory : "/tmp") + "/torvik-parts-fuzz-XXXXXX";
    const int fd = mkstemp(s.file.data());
    TORVIK_FUZZ_CHECK(fd >= 0, "mkstemp failed");
    close(fd);
    s.path.assign(s.file.begin(), s.file.end());
    std::atexit([] { unlink(TheScratch().file.c_str()); });
    return s;
  }();
  return scratch;
}

// The module's wheel of `s`, its Depth written as `depth`, meshed from the buffer; an
// empty solid when the buffer holds no grid.
PlacedSolid ModuleMesh(const TorvikWheelSettings& s, const std::string& depth) {
  Scratch& scratch = TheScratch();
  const std::string text = "[Setup]\r\nAspectRate=" + std::to_string(s.aspectRate) +
                           "\r\nType=" + std::to_string(s.type) +
                           "\r\nCount=" + std::to_string(s.count) + "\r\nDepth=" + depth +
                           "\r\nCrystal=" + std::to_string(s.crystal) +
                           "\r\nBigHole=" + std::to_string(s.bigHole) + "\r\n";
  std::FILE* out = std::fopen(scratch.file.c_str(), "wb");
  TORVIK_FUZZ_CHECK(out != nullptr, "cannot write %s", scratch.file.c_str());
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  const char16_t* path = scratch.path.c_str();
  PluginExecKV7(&path, scratch.buffer.data());
  torvik::mesh::Grid grid;
  std::string error;
  PlacedSolid solid;
  if (!torvik::mesh::ReadGrid(scratch.buffer.data(), grid, error)) return solid;
  const torvik::mesh::Mesh mesh = torvik::mesh::GridToMesh(grid);
  for (const torvik::mesh::Vertex& v : mesh.vertices)
    solid.vertices.insert(solid.vertices.end(), {v.x, v.y, v.z});
  for (const torvik::mesh::Triangle& t : mesh.triangles)
    solid.triangles.insert(solid.triangles.end(), t.begin(), t.end());
  return solid;
}

std::string DoubleText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

bool Closed(const PlacedSolid& solid) {
  torvik::mesh::Mesh mesh;
  for (std::size_t k = 0; k + 2 < solid.vertices.size(); k += 3) {
    mesh.vertices.push_back({solid.vertices[k], solid.vertices[k + 1], solid.vertices[k + 2]});
  }
  for (std::size_t k = 0; k + 2 < solid.triangles.size(); k += 3) {
    mesh.triangles.push_back({solid.triangles[k], solid.triangles[k + 1], solid.triangles[k + 2]});
  }
  return torvik::mesh::Measure(mesh).closed;
}

PlacedSolid Placed(const PlacedSolid& solid, const TorvikWheelScale& scale, int32_t mirrored,
                   double turn, double offsetX) {
  PlacedSolid placed{std::vector<double>(solid.vertices.size()),
                     std::vector<uint32_t>(solid.triangles.size())};
  const int result = TorvikPlaceMesh(
      solid.vertices.data(), solid.vertices.size() / 3, solid.triangles.data(),
      solid.triangles.size() / 3, &scale, mirrored, turn, offsetX, placed.vertices.data(),
      placed.vertices.size(), placed.triangles.data(), placed.triangles.size());
  TORVIK_FUZZ_CHECK(result == TORVIK_PARTS_OK, "a proven pair's mesh is not placed: %d", result);
  return placed;
}

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0; }

void CheckPlan(const TorvikMatePlan& plan) {
  const double sizes[] = {plan.scale.radial,
                          plan.scale.axial,
                          plan.ratio,
                          plan.depth,
                          plan.firstTip,
                          plan.mateTip,
                          plan.firstPitchRadius,
                          plan.matePitchRadius,
                          plan.settings.depth};
  for (const double size : sizes) TORVIK_FUZZ_CHECK(PositiveFinite(size), "a plan size %g", size);
  TORVIK_FUZZ_CHECK(
      std::memchr(plan.depthText, 0, sizeof plan.depthText) != nullptr && plan.depthText[0] != 0,
      "the plan's Depth text is not a text");
}

// What one spoiling does to the call's arguments; the meshes are the module's until then.
void Spoil(uint8_t kind, uint64_t raw, double value, TorvikWheelSettings& first,
           TorvikWheelScale& scale, TorvikMatePlan& plan, PlacedSolid& firstMesh,
           PlacedSolid& mateMesh, std::size_t& firstTriangles, std::size_t& mateTriangles) {
  double* numbers[] = {&plan.ratio,
                       &plan.depth,
                       &plan.firstTip,
                       &plan.mateTip,
                       &plan.firstPitchRadius,
                       &plan.matePitchRadius,
                       &plan.scale.radial,
                       &plan.scale.axial};
  switch (kind) {
    case kPlanNumber:
      *numbers[raw % std::size(numbers)] = value;
      break;
    case kPlanCount:
      plan.settings.count = static_cast<int32_t>(raw);
      break;
    case kFirstCount:
      first.count = static_cast<int32_t>(raw);
      break;
    case kFirstType:
      first.type = static_cast<int32_t>(raw);
      break;
    case kFirstDepth:
      first.depth = value;
      break;
    case kFirstScale:
      scale.radial = value;
      break;
    case kMateVertex:
      if (!mateMesh.vertices.empty()) mateMesh.vertices[raw % mateMesh.vertices.size()] = value;
      break;
    case kFirstVertexUlp:
      if (!firstMesh.vertices.empty()) {
        double& v = firstMesh.vertices[raw % firstMesh.vertices.size()];
        v = std::nextafter(v, (raw & 1) != 0 ? 1e300 : -1e300);
      }
      break;
    case kMeshesSwapped:
      std::swap(firstMesh, mateMesh);
      std::swap(firstTriangles, mateTriangles);
      break;
    case kFewerMateTriangles:
      if (mateTriangles > 0) mateTriangles = raw % mateTriangles;
      break;
    case kHugeFirstTriangles:
      firstTriangles = std::numeric_limits<std::size_t>::max() / 3 + 1 + raw % 3;
      break;
    case kMateOfOtherType: {
      TorvikWheelSettings other = plan.settings;
      other.type = (other.type + 1 + static_cast<int32_t>(raw % 5)) % 6;
      mateMesh = ModuleMesh(other, plan.depthText);
      mateTriangles = mateMesh.triangles.size() / 3;
      break;
    }
    case kFirstOfOtherCount: {
      TorvikWheelSettings other = first;
      other.count = 1 + static_cast<int32_t>(raw % 32);
      firstMesh = ModuleMesh(other, DoubleText(first.depth));
      firstTriangles = firstMesh.triangles.size() / 3;
      break;
    }
    case kMirroredToggled:
      plan.mirrored = 1 - plan.mirrored;
      break;
    case kDepthText:
      std::snprintf(plan.depthText, sizeof plan.depthText, "%.17g", value);
      break;
    default:
      break;
  }
}

void CheckProvenPair(const TorvikWheelSettings& first, const TorvikWheelScale& scale,
                     const TorvikMatePlan& plan, const PlacedSolid& firstMesh,
                     const PlacedSolid& mateMesh, const TorvikMeshing& m) {
  TORVIK_FUZZ_CHECK(Closed(firstMesh) && Closed(mateMesh), "a proven pair of open meshes");
  TORVIK_FUZZ_CHECK(m.proven == 1 && m.poses > 0 && m.heights > 0, "proven %d, %d x %d", m.proven,
                    m.poses, m.heights);
  TORVIK_FUZZ_CHECK(PositiveFinite(m.centreDistance) && std::isfinite(m.phase) &&
                        m.engagement > 0 && m.missedMotion < plan.depth &&
                        m.clearance > m.missedMotion,
                    "centre %g, engagement %g, clearance %g, missed %g", m.centreDistance,
                    m.engagement, m.clearance, m.missedMotion);
  const PlacedSolid firstPlaced = Placed(firstMesh, scale, 0, 0, 0);
  const PlacedSolid matePlaced =
      Placed(mateMesh, plan.scale, plan.mirrored, m.phase, m.centreDistance);
  const double pitch = 2 * std::numbers::pi / first.count;
  for (const double share : kCheckedPoses) {
    TORVIK_FUZZ_CHECK(!torvik::fuzz::SolidsMeet(firstPlaced, matePlaced, share * pitch, m.ratio,
                                                m.centreDistance),
                      "a pair proven clear overlaps at %g of a pitch (Type %d, Count %d, mate %d)",
                      share, first.type, first.count, plan.settings.count);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const Input in{data, size};
  const uint8_t flags = in.Byte(0);
  TorvikWheelSettings first{(flags & 1) != 0 ? 1 : 0,
                            in.Byte(1) % 12 - 2,
                            in.Byte(2) % 41,
                            (flags >> 1) & 1,
                            0,
                            (flags >> 2) & 1,
                            0};
  const int64_t mateCount = in.Byte(3) % 44 - 2;
  first.depth = (in.Byte(4) & 0x80) != 0 ? in.Double(5) : 0.5 + (in.Byte(4) & 0x7f);
  TorvikWheelScale scale{};
  if (TorvikScaleOf(kTips[in.Byte(13) % std::size(kTips)],
                    kWidths[in.Byte(14) % std::size(kWidths)], &scale) != TORVIK_PARTS_OK) {
    return 0;
  }
  TorvikMatePlan plan{};
  char reason[256];
  const int planned = TorvikPlanMate(&first, &scale, mateCount, &plan, reason, sizeof reason);
  TORVIK_FUZZ_CHECK(planned == TORVIK_PARTS_OK || planned == TORVIK_PARTS_REFUSED ||
                        planned == TORVIK_PARTS_BAD_ARGUMENT,
                    "TorvikPlanMate gave %d", planned);
  if (planned == TORVIK_PARTS_REFUSED)
    TORVIK_FUZZ_CHECK(reason[0] != 0, "a refusal without a reason");
  if (planned != TORVIK_PARTS_OK) return 0;
  CheckPlan(plan);

  PlacedSolid firstMesh = ModuleMesh(first, DoubleText(first.depth));
  PlacedSolid mateMesh = ModuleMesh(plan.settings, plan.depthText);
  std::size_t firstTriangles = firstMesh.triangles.size() / 3;
  std::size_t mateTriangles = mateMesh.triangles.size() / 3;
  const uint8_t kind = in.Byte(15) % kSpoilings;
  Spoil(kind, in.Raw(16), in.Double(16), first, scale, plan, firstMesh, mateMesh, firstTriangles,
        mateTriangles);

  TorvikMeshing meshing{};
  const int result = TorvikMeshPair(
      &first, &scale, &plan, firstMesh.vertices.data(), firstMesh.vertices.size() / 3,
      firstMesh.triangles.data(), firstTriangles, mateMesh.vertices.data(),
      mateMesh.vertices.size() / 3, mateMesh.triangles.data(), mateTriangles, &meshing);
  TORVIK_FUZZ_CHECK(result >= TORVIK_PARTS_OK && result <= TORVIK_PARTS_NOT_ENGAGED &&
                        result != TORVIK_PARTS_REFUSED,
                    "TorvikMeshPair gave %d", result);
  if (kind == 0 || kind > kDepthText) {
    TORVIK_FUZZ_CHECK(result != TORVIK_PARTS_BAD_ARGUMENT,
                      "the module's own meshes and the library's own plan are refused");
  }
  if (result == TORVIK_PARTS_OK) CheckProvenPair(first, scale, plan, firstMesh, mateMesh, meshing);
  return 0;
}
