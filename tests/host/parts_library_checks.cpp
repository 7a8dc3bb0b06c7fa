// SPDX-License-Identifier: MIT
// The parts library as a host reaches it through its C interface (dlopen): a wheel's
// scales, the mate of a wheel or the reason it has none, and where the mate of the
// module's own wheels stands, from the meshes the mesh library makes of their buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/host/parts_functions.h"
#include "tests/support/module_host.h"
#include "torvik/torvik_mesh.h"
#include "torvik/torvik_parts.h"

namespace torvik::test {
namespace {

const auto meshPairFit = PartsFunction<decltype(TorvikMeshPairFit)>("TorvikMeshPairFit");

std::string SettingsText(const TorvikWheelSettings& s, const std::string& depth) {
  return "[Setup]\nAspectRate=" + std::to_string(s.aspectRate) +
         "\nType=" + std::to_string(s.type) + "\nCount=" + std::to_string(s.count) +
         "\nDepth=" + depth + "\nCrystal=" + std::to_string(s.crystal) +
         "\nBigHole=" + std::to_string(s.bigHole) + "\n";
}

TEST(PartsLibrary, AWidthScalesTheAxisOnItsOwn) {
  TorvikWheelScale scale{};
  ASSERT_EQ(scaleOf(50, 0, &scale), TORVIK_PARTS_OK);
  EXPECT_DOUBLE_EQ(scale.radial, 50 / 0.9921875);
  EXPECT_DOUBLE_EQ(scale.axial, scale.radial);
  ASSERT_EQ(scaleOf(50, 20, &scale), TORVIK_PARTS_OK);
  EXPECT_DOUBLE_EQ(scale.axial, 20 / 1.9921875);
  for (const auto& [tip, width] :
       {std::pair{0.0, 0.0}, {-1.0, 0.0}, {50.0, -1.0}, {50.0, 1.0 / 0.0}, {0.0 / 0.0, 0.0}}) {
    EXPECT_EQ(scaleOf(tip, width, &scale), TORVIK_PARTS_BAD_ARGUMENT) << tip << " " << width;
  }
  EXPECT_EQ(scaleOf(50, 0, nullptr), TORVIK_PARTS_BAD_ARGUMENT);
}

TEST(PartsLibrary, AMateItCannotMakeGetsItsReasonCutToTheCallersBuffer) {
  const TorvikWheelScale scale{50 / 0.9921875, 50 / 0.9921875};
  TorvikMatePlan plan{};
  const TorvikWheelSettings band{1, 6, 16, 0, 20, 0, 0};
  char reason[200];
  ASSERT_EQ(planMate(&band, &scale, 8, &plan, reason, sizeof reason), TORVIK_PARTS_REFUSED);
  EXPECT_STREQ(reason, "Type 6 (toothed band) has no wheel to mate: a mate needs Type 0 to 5");
  char shortReason[8];
  std::memset(shortReason, 'x', sizeof shortReason);
  ASSERT_EQ(planMate(&band, &scale, 8, &plan, shortReason, 5), TORVIK_PARTS_REFUSED);
  EXPECT_STREQ(shortReason, "Type");
  EXPECT_EQ(shortReason[5], 'x');  // nothing past the size given
  const TorvikWheelSettings disc{1, 0, 16, 0, 20, 0, 0};
  EXPECT_EQ(planMate(&disc, &scale, 33, &plan, nullptr, 0), TORVIK_PARTS_REFUSED);
  EXPECT_EQ(planMate(&disc, &scale, 0, &plan, nullptr, 0), TORVIK_PARTS_REFUSED);
  EXPECT_EQ(planMate(nullptr, &scale, 8, &plan, nullptr, 0), TORVIK_PARTS_BAD_ARGUMENT);
  EXPECT_EQ(planMate(&disc, nullptr, 8, &plan, nullptr, 0), TORVIK_PARTS_BAD_ARGUMENT);
  EXPECT_EQ(planMate(&disc, &scale, 8, &plan, nullptr, 10), TORVIK_PARTS_BAD_ARGUMENT);
}

// The module builds both wheels from their settings; the mesh library meshes them; the
// parts library places the mate, of the opposite hand for the helical ring.
TEST(PartsLibrary, TheMateOfTheModulesWheelStandsProvenClear) {
  const TorvikWheelSettings first{1, 4, 24, 0, 20, 1, 0};
  TorvikWheelScale scale{};
  ASSERT_EQ(scaleOf(50, 40, &scale), TORVIK_PARTS_OK);
  TorvikMatePlan plan{};
  ASSERT_EQ(planMate(&first, &scale, 16, &plan, nullptr, 0), TORVIK_PARTS_OK);
  EXPECT_EQ(plan.mirrored, 1);
  EXPECT_EQ(plan.settings.count, 16);
  EXPECT_EQ(plan.settings.type, 4);
  EXPECT_DOUBLE_EQ(plan.ratio, 1.5);
  EXPECT_DOUBLE_EQ(plan.scale.axial, scale.axial);
  EXPECT_NEAR(plan.matePitchRadius / plan.firstPitchRadius, 16.0 / 24.0, 1e-9);
  EXPECT_NEAR(plan.mateTip - plan.matePitchRadius, plan.depth / 2, 1e-9);

  TorvikMesh* meshes[2] = {nullptr, nullptr};
  const std::string texts[2] = {SettingsText(first, "20"),
                                SettingsText(plan.settings, plan.depthText)};
  for (int k = 0; k < 2; ++k) {
    const Bytes buffer = RunWithSettings(texts[k]);
    ASSERT_EQ(meshFromBuffer(buffer.data(), buffer.size(), &meshes[k]), TORVIK_MESH_OK);
  }
  TorvikMeshing meshing{};
  ASSERT_EQ(
      meshPair(&first, &scale, &plan, meshes[0]->vertices, meshes[0]->vertexCount,
               meshes[0]->triangles, meshes[0]->triangleCount, meshes[1]->vertices,
               meshes[1]->vertexCount, meshes[1]->triangles, meshes[1]->triangleCount, &meshing),
      TORVIK_PARTS_OK);
  EXPECT_EQ(meshing.proven, 1);
  EXPECT_GT(meshing.clearance, meshing.missedMotion);
  EXPECT_GE(meshing.engagement, 0.6);
  EXPECT_NEAR(meshing.engagement,
              (plan.firstTip + plan.mateTip - meshing.centreDistance) / plan.depth, 1e-12);
  // A triangle naming no vertex is refused.
  std::vector<uint32_t> bad(meshes[1]->triangles, meshes[1]->triangles + 3);
  bad[0] = static_cast<uint32_t>(meshes[1]->vertexCount);
  EXPECT_EQ(meshPair(&first, &scale, &plan, meshes[0]->vertices, meshes[0]->vertexCount,
                     meshes[0]->triangles, meshes[0]->triangleCount, meshes[1]->vertices,
                     meshes[1]->vertexCount, bad.data(), 1, &meshing),
            TORVIK_PARTS_BAD_ARGUMENT);
  for (TorvikMesh* mesh : meshes) freeMesh(mesh);
}

// A fit through its records: sized by the caller, the mate farther out by the growth it
// reports, the found record's tail past this header's fields left alone, and every
// refusal with its reason.
TEST(PartsLibrary, AFitStandsTheMateOutAndSaysWhyItCannot) {
  const TorvikWheelSettings first{1, 0, 24, 0, 20, 1, 0};
  TorvikWheelScale scale{};
  ASSERT_EQ(scaleOf(20, 8, &scale), TORVIK_PARTS_OK);
  TorvikMatePlan plan{};
  ASSERT_EQ(planMate(&first, &scale, 12, &plan, nullptr, 0), TORVIK_PARTS_OK);
  TorvikMesh* meshes[2] = {nullptr, nullptr};
  const std::string texts[2] = {SettingsText(first, "20"),
                                SettingsText(plan.settings, plan.depthText)};
  for (int k = 0; k < 2; ++k) {
    const Bytes buffer = RunWithSettings(texts[k]);
    ASSERT_EQ(meshFromBuffer(buffer.data(), buffer.size(), &meshes[k]), TORVIK_MESH_OK);
  }
  const auto call = [&](const TorvikFit* fit, TorvikMeshing* meshing, TorvikFitFound* found,
                        char* reason, std::size_t reasonSize) {
    return meshPairFit(&first, &scale, &plan, meshes[0]->vertices, meshes[0]->vertexCount,
                       meshes[0]->triangles, meshes[0]->triangleCount, meshes[1]->vertices,
                       meshes[1]->vertexCount, meshes[1]->triangles, meshes[1]->triangleCount, fit,
                       meshing, found, reason, reasonSize);
  };
  TorvikMeshing neither{};
  ASSERT_EQ(
      meshPair(&first, &scale, &plan, meshes[0]->vertices, meshes[0]->vertexCount,
               meshes[0]->triangles, meshes[0]->triangleCount, meshes[1]->vertices,
               meshes[1]->vertexCount, meshes[1]->triangles, meshes[1]->triangleCount, &neither),
      TORVIK_PARTS_OK);
  // No fit, and a fit of 0: the pair with neither, to the bit.
  const TorvikFit none{sizeof(TorvikFit), 0, 0, 0};
  for (const TorvikFit* fit : {static_cast<const TorvikFit*>(nullptr), &none}) {
    TorvikMeshing meshing{};
    ASSERT_EQ(call(fit, &meshing, nullptr, nullptr, 0), TORVIK_PARTS_OK);
    EXPECT_EQ(std::memcmp(&meshing, &neither, sizeof meshing), 0);
  }
  // A caller of a later header, whose found record is longer: its tail stays as it was.
  struct LongerFound {
    TorvikFitFound found;
    double later;
  } longer{{sizeof(LongerFound), 7, 0, 0}, 1234.5};
  const TorvikFit fit{sizeof(TorvikFit), 0, 0.1, 0.3};
  TorvikMeshing meshing{};
  ASSERT_EQ(call(&fit, &meshing, &longer.found, nullptr, 0), TORVIK_PARTS_OK);
  EXPECT_EQ(longer.found.size, sizeof(LongerFound));
  EXPECT_EQ(longer.later, 1234.5);
  EXPECT_EQ(meshing.proven, 1);
  EXPECT_GE(meshing.clearance, 0.1 + meshing.missedMotion);
  EXPECT_GE(longer.found.backlash, 0.3);
  EXPECT_NEAR(longer.found.growth, meshing.centreDistance - neither.centreDistance, 1e-9);
  EXPECT_GT(longer.found.growth, 0);
  // Records shorter than this header's first are not read.
  TorvikFit shortFit = fit;
  shortFit.size = TORVIK_FIT_SIZE - 1;
  EXPECT_EQ(call(&shortFit, &meshing, nullptr, nullptr, 0), TORVIK_PARTS_BAD_ARGUMENT);
  TorvikFitFound shortFound{TORVIK_FIT_FOUND_SIZE - 8, 0, 0, 0};
  EXPECT_EQ(call(&fit, &meshing, &shortFound, nullptr, 0), TORVIK_PARTS_BAD_ARGUMENT);
  EXPECT_EQ(call(&fit, &meshing, nullptr, nullptr, 8), TORVIK_PARTS_BAD_ARGUMENT);
  // Values not finite or below 0, and one no centre distance gives, with the reason.
  const struct {
    TorvikFit fit;
    const char* reason;
  } refusals[] = {
      {{sizeof(TorvikFit), 0, -1, 0},
       "clearance -1 mm: expected a number of millimetres, 0 or more"},
      {{sizeof(TorvikFit), 0, 0, 0.0 / 0.0}, "backlash "},
      {{sizeof(TorvikFit), 0, 1.0 / 0.0, 0}, "clearance inf mm: expected"},
      {{sizeof(TorvikFit), 0, 30, 0},
       "a clearance of 30 mm is reached at no centre distance before the teeth part: at most "},
  };
  for (const auto& refusal : refusals) {
    char reason[300] = "";
    TorvikMeshing untouched{};
    EXPECT_EQ(call(&refusal.fit, &untouched, nullptr, reason, sizeof reason), TORVIK_PARTS_REFUSED);
    EXPECT_EQ(std::string(reason).rfind(refusal.reason, 0), 0u) << reason;
    EXPECT_EQ(untouched.centreDistance, 0);
  }
  for (TorvikMesh* mesh : meshes) freeMesh(mesh);
}

// A corner of a triangle seen from above, scaled, mirrored and turned by a quarter turn
// about the axis, then moved along X; the mirrored triangle's corners run the other way.
TEST(PartsLibrary, AMeshIsPlacedScaledMirroredTurnedAndMoved) {
  const double vertices[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const uint32_t triangle[] = {0, 1, 2};
  const TorvikWheelScale scale{2, 3};
  struct PlaceCase {
    int32_t mirrored;
    double turn;
    double offsetX;
    double expected[9];
    uint32_t corners[3];
  };
  const double quarter = 1.5707963267948966;
  const PlaceCase cases[] = {
      {0, 0, 0, {2, 0, 0, 0, 2, 0, 0, 0, 3}, {0, 1, 2}},
      {1, 0, 0, {2, 0, 0, 0, -2, 0, 0, 0, 3}, {0, 2, 1}},
      {1, quarter, 10, {10, 2, 0, 12, 0, 0, 10, 0, 3}, {0, 2, 1}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.turn);
    double placed[9];
    uint32_t corners[3];
    ASSERT_EQ(placeMesh(vertices, 3, triangle, 1, &scale, c.mirrored, c.turn, c.offsetX, placed, 9,
                        corners, 3),
              TORVIK_PARTS_OK);
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(placed[k], c.expected[k], 1e-12) << k;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(corners[k], c.corners[k]) << k;
  }
  double placed[9];
  uint32_t corners[3];
  const uint32_t outside[] = {0, 1, 3};
  const TorvikWheelScale flat{2, 0};
  EXPECT_EQ(placeMesh(vertices, 3, outside, 1, &scale, 0, 0, 0, placed, 9, corners, 3),
            TORVIK_PARTS_BAD_ARGUMENT);
  EXPECT_EQ(placeMesh(vertices, 3, triangle, 1, &flat, 0, 0, 0, placed, 9, corners, 3),
            TORVIK_PARTS_BAD_ARGUMENT);
  EXPECT_EQ(placeMesh(vertices, 3, triangle, 1, &scale, 2, 0, 0, placed, 9, corners, 3),
            TORVIK_PARTS_BAD_ARGUMENT);
  EXPECT_EQ(placeMesh(vertices, 3, triangle, 1, &scale, 0, 0, 0, nullptr, 9, corners, 3),
            TORVIK_PARTS_BAD_ARGUMENT);
}

}  // namespace
}  // namespace torvik::test
