// SPDX-License-Identifier: MIT
// The parts library's results as a host reaches them (dlopen, LoadLibraryW): a text
// for every result, the arrays TorvikPlaceMesh writes only when they are long enough,
// meshes checked as the mesh library checks them, and the mate's Depth text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/host_library/library_export.h"
#include "torvik/torvik_parts.h"

namespace torvik::test {
namespace {

template <typename Function>
Function* PartsLibraryFunction(const char* name) {
  return reinterpret_cast<Function*>(LibraryExport(TORVIK_PARTS_LIBRARY_FILE, name));
}

const auto partsResultText =
    PartsLibraryFunction<decltype(TorvikPartsResultText)>("TorvikPartsResultText");
const auto placeMesh = PartsLibraryFunction<decltype(TorvikPlaceMesh)>("TorvikPlaceMesh");
const auto planMate = PartsLibraryFunction<decltype(TorvikPlanMate)>("TorvikPlanMate");
const auto meshPair = PartsLibraryFunction<decltype(TorvikMeshPair)>("TorvikMeshPair");

constexpr double kMarker = -12345.5;
constexpr uint32_t kMarkerIndex = 0xDEADBEEF;

TEST(PartsResults, EveryResultHasItsOwnText) {
  const int results[] = {TORVIK_PARTS_OK,      TORVIK_PARTS_BAD_ARGUMENT, TORVIK_PARTS_NO_MEMORY,
                         TORVIK_PARTS_REFUSED, TORVIK_PARTS_NOT_PROVEN,   TORVIK_PARTS_NOT_ENGAGED};
  std::vector<std::string> texts;
  for (const int result : results) {
    SCOPED_TRACE(result);
    const char* text = partsResultText(result);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(partsResultText(result), text);  // the library's constant
    EXPECT_NE(std::string(text), "");
    EXPECT_NE(std::string(text), "unknown result");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0);
    texts.push_back(text);
  }
  for (const int unknown : {-1, 6, 1000}) EXPECT_STREQ(partsResultText(unknown), "unknown result");
}

// Two triangles over four vertices: 12 doubles and 6 indices placed.
TEST(PartsResults, PlacedArraysMustHoldTheWholeMesh) {
  const double vertices[] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1};
  const uint32_t triangles[] = {0, 1, 2, 1, 3, 2};
  const TorvikWheelScale scale{2, 3};
  struct CapacityCase {
    const char* name;
    std::size_t vertexCapacity;
    std::size_t triangleCapacity;
    bool nullVertices;
    int result;
  };
  const CapacityCase cases[] = {
      {"exactly the mesh", 12, 6, false, TORVIK_PARTS_OK},
      {"room to spare", 16, 8, false, TORVIK_PARTS_OK},
      {"a coordinate short", 11, 6, false, TORVIK_PARTS_BAD_ARGUMENT},
      {"an index short", 12, 5, false, TORVIK_PARTS_BAD_ARGUMENT},
      {"no room", 0, 0, false, TORVIK_PARTS_BAD_ARGUMENT},
      {"a null array with room", 12, 6, true, TORVIK_PARTS_BAD_ARGUMENT},
  };
  for (const CapacityCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> placed(16, kMarker);
    std::vector<uint32_t> corners(8, kMarkerIndex);
    EXPECT_EQ(placeMesh(vertices, 4, triangles, 2, &scale, 0, 0, 0,
                        c.nullVertices ? nullptr : placed.data(), c.vertexCapacity, corners.data(),
                        c.triangleCapacity),
              c.result);
    // Nothing is written past the mesh, and nothing at all when it is refused.
    const bool written = c.result == TORVIK_PARTS_OK;
    for (std::size_t k = 0; k < placed.size(); ++k) {
      EXPECT_EQ(placed[k] == kMarker, !written || k >= 12) << k;
    }
    for (std::size_t k = 0; k < corners.size(); ++k) {
      EXPECT_EQ(corners[k] == kMarkerIndex, !written || k >= 6) << k;
    }
  }
}

// The mesh library's rule for the arrays: an empty mesh is one (its arrays may be
// null), a coordinate that is not finite is not. A pair needs wheels with triangles.
TEST(PartsResults, MeshesAreCheckedAsTheMeshLibraryChecksThem) {
  const TorvikWheelScale scale{2, 3};
  EXPECT_EQ(placeMesh(nullptr, 0, nullptr, 0, &scale, 1, 0.5, 10, nullptr, 0, nullptr, 0),
            TORVIK_PARTS_OK);
  const double loose[] = {1, 2, 3};
  double placed[3] = {kMarker, kMarker, kMarker};
  ASSERT_EQ(placeMesh(loose, 1, nullptr, 0, &scale, 0, 0, 10, placed, 3, nullptr, 0),
            TORVIK_PARTS_OK);
  EXPECT_EQ(placed[0], 12);  // 1 x 2 + 10
  EXPECT_EQ(placed[1], 4);
  EXPECT_EQ(placed[2], 9);
  const double infinite[] = {1, 2, 1.0 / 0.0};
  EXPECT_EQ(placeMesh(infinite, 1, nullptr, 0, &scale, 0, 0, 0, placed, 3, nullptr, 0),
            TORVIK_PARTS_BAD_ARGUMENT);
  const uint32_t noVertex[] = {0, 0, 1};
  uint32_t corners[3];
  EXPECT_EQ(placeMesh(loose, 1, noVertex, 1, &scale, 0, 0, 0, placed, 3, corners, 3),
            TORVIK_PARTS_BAD_ARGUMENT);
  EXPECT_EQ(placeMesh(nullptr, 1, nullptr, 0, &scale, 0, 0, 0, placed, 3, nullptr, 0),
            TORVIK_PARTS_BAD_ARGUMENT);

  const TorvikWheelSettings first{1, 0, 16, 0, 20, 0, 0};
  const TorvikWheelScale firstScale{50 / 0.9921875, 50 / 0.9921875};
  TorvikMatePlan plan{};
  ASSERT_EQ(planMate(&first, &firstScale, 12, &plan, nullptr, 0), TORVIK_PARTS_OK);
  const double triangle[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const uint32_t corner[] = {0, 1, 2};
  TorvikMeshing meshing{};
  EXPECT_EQ(meshPair(&first, &firstScale, &plan, nullptr, 0, nullptr, 0, triangle, 3, corner, 1,
                     &meshing),
            TORVIK_PARTS_BAD_ARGUMENT);
  EXPECT_EQ(meshPair(&first, &firstScale, &plan, triangle, 3, corner, 1, triangle, 3, nullptr, 0,
                     &meshing),
            TORVIK_PARTS_BAD_ARGUMENT);
}

// The mate's Depth keeps 12 significant digits, written as the settings file holds
// them. Teeth too shallow for a file's floats (a Depth of 1e-310) have no mate: the
// Depth texts of the doubles too small for 12 digits are the depth text test's.
TEST(PartsResults, TheMatesDepthTextKeepsTwelveDigits) {
  struct MateDepthCase {
    double depth;
    int64_t mateCount;
    const char* text;
  };
  const MateDepthCase cases[] = {
      {20, 12, "259794229569e-10"},
      {20, 5, "544869886514e-10"},
      {7.25, 12, "957485005425e-11"},
      {1e-30, 5, "32e-31"},
  };
  const TorvikWheelScale scale{50 / 0.9921875, 50 / 0.9921875};
  for (const MateDepthCase& c : cases) {
    SCOPED_TRACE(c.text);
    const TorvikWheelSettings first{1, 0, 16, 0, c.depth, 0, 0};
    TorvikMatePlan plan{};
    ASSERT_EQ(planMate(&first, &scale, c.mateCount, &plan, nullptr, 0), TORVIK_PARTS_OK);
    EXPECT_STREQ(plan.depthText, c.text);
  }
  for (const double depth : {1e-310, 1e-313}) {
    const TorvikWheelSettings first{1, 0, 16, 0, depth, 0, 0};
    TorvikMatePlan plan{};
    char reason[300];
    EXPECT_EQ(planMate(&first, &scale, 12, &plan, reason, sizeof reason), TORVIK_PARTS_REFUSED);
    EXPECT_NE(std::string(reason).find("has sizes a file's floats cannot hold"), std::string::npos)
        << reason;
  }
}

}  // namespace
}  // namespace torvik::test
