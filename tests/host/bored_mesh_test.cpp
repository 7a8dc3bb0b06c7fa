// SPDX-License-Identifier: MIT
// Bores through the real module's discs: every kind through the spur, helical and
// herringbone discs of both grids, faceted or not, closed with no crossing faces and
// the volume of the disc less the bore's prism; and the bore as the outline's inner
// loop.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "cli/file_system.h"
#include "cli/module_call.h"
#include "facts/settings_text.h"
#include "loader/module_loader.h"
#include "mesh/bore.h"
#include "mesh/mesh.h"
#include "mesh/outline.h"
#include "mesh/self_intersection.h"
#include "torvik/torvik_plugin.h"

namespace torvik::mesh {
namespace {

struct Disc {
  int aspectRate;
  int type;
  int count;
  double depth;
  bool crystal;
};

std::string Describe(const Disc& d) {
  return "AspectRate " + std::to_string(d.aspectRate) + ", Type " + std::to_string(d.type) +
         ", Count " + std::to_string(d.count) + ", Depth " + std::to_string(d.depth) +
         ", Crystal " + std::to_string(d.crystal);
}

class BoredDisc : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    module_ = loader::LoadModule(loader::ExecutableDirectory() / "Torvik.kvp", error);
    ASSERT_NE(module_.handle, nullptr) << error;
  }
  static void TearDownTestSuite() { loader::UnloadModule(module_); }

  static Grid Generate(const Disc& disc) {
    const facts::SettingValues values{std::to_string(disc.aspectRate), std::to_string(disc.type),
                                      std::to_string(disc.count),      std::to_string(disc.depth),
                                      disc.crystal ? "1" : "0",        "0"};
    cli::AnonymousFile file;
    std::string error;
    EXPECT_TRUE(file.Make(facts::SetupFileText(values), error)) << error;
    cli::Generation generation;
    EXPECT_TRUE(cli::Generate(module_, file.path(), generation, error)) << error;
    return generation.grid;
  }

  static loader::LoadedModule module_;
};

loader::LoadedModule BoredDisc::module_;

constexpr double kModuleWidth = TORVIK_TOP_Z - TORVIK_BOTTOM_Z;

BoreShape Parsed(const char* text) {
  std::string error;
  const auto shape = ParseBore(text, error);
  EXPECT_TRUE(shape.has_value()) << text << ": " << error;
  return shape.value_or(BoreShape{});
}

TEST_F(BoredDisc, EveryKindThroughEveryDiscIsClosedUncrossedAndLosesItsPrism) {
  const Disc discs[] = {
      // The 65-row grid with up to 16 teeth, the 129-row grid with up to 32.
      {0, 0, 16, 20, false},
      {0, 1, 16, 20, false},
      {0, 2, 16, 20, false},
      {1, 0, 32, 12, false},
      {1, 1, 24, 20, false},
      {1, 2, 32, 20, false},
      // Few teeth: long chords between the rows, the bore's corners far from any ray.
      {1, 0, 3, 20, false},
      {0, 1, 4, 30, false},
      // Faceted rows and columns.
      {0, 2, 8, 20, true},
      {1, 1, 16, 25, true},
  };
  // At a tip radius of 50 mm; the root circle of Depth 30 is about 27 mm across.
  const char* bores[] = {"5", "12.7", "5:flat=4.5", "hex:5.5", "8:key=2x1", "20:key=6x2.5"};
  struct Pairing {
    Disc disc;
    const char* bore;
  };
  // Large bores close to the roots of coarse rows, where joining each corner of the
  // bore to its nearest row would fold a triangle over: the rows' rays instead.
  const Pairing close[] = {
      {{0, 0, 12, 20, false}, "hex:50"},
      {{0, 1, 16, 20, false}, "70:flat=60"},
      {{0, 2, 5, 20, false}, "60:key=8x3"},
      {{0, 0, 5, 40, false}, "hex:50"},
  };
  std::vector<Pairing> pairings;
  for (const Disc& disc : discs) {
    for (const char* bore : bores) pairings.push_back({disc, bore});
  }
  pairings.insert(pairings.end(), std::begin(close), std::end(close));
  constexpr double kTip = 50;
  const double radial = kTip / TORVIK_OUTER_RADIUS;
  for (const auto& [disc, text] : pairings) {
    const Mesh solid = GridToMesh(Generate(disc));
    const MeshMeasures before = Measure(solid);
    ASSERT_TRUE(before.closed) << Describe(disc);
    ASSERT_EQ(SelfIntersectingFacePairs(solid).value_or(-1), 0) << Describe(disc);
    {
      SCOPED_TRACE(Describe(disc) + ", bore " + text);
      const BoreShape shape = Parsed(text);
      std::string error;
      const std::optional<Mesh> bored = BoredMesh(solid, shape, radial, error);
      ASSERT_TRUE(bored.has_value()) << error;
      const MeshMeasures after = Measure(*bored);
      EXPECT_TRUE(after.closed);
      EXPECT_EQ(after.eulerCharacteristic, 0);  // a torus: one hole through
      const double prism = BoreArea(shape) / (radial * radial) * kModuleWidth;
      EXPECT_NEAR(after.volume, before.volume - prism, 1e-9 * before.volume);
      EXPECT_EQ(SelfIntersectingFacePairs(*bored).value_or(-1), 0);
    }
  }
}

TEST_F(BoredDisc, ABoreLeavingLessThanAMillimetreOfWallOrOnAnOpenDiscIsRefused) {
  const Mesh solid = GridToMesh(Generate({1, 0, 24, 20, false}));
  const double radial = 50 / TORVIK_OUTER_RADIUS;
  // Depth 20 of 127: the root at 50 * (1 - 20 / 126) = 42.1 mm.
  std::string error;
  EXPECT_TRUE(BoredMesh(solid, Parsed("80"), radial, error).has_value()) << error;
  EXPECT_FALSE(BoredMesh(solid, Parsed("84"), radial, error).has_value());
  EXPECT_NE(error.find("of wall to the root circle"), std::string::npos) << error;
  // The keyway's corners reach further than its circle.
  EXPECT_FALSE(BoredMesh(solid, Parsed("70:key=20x12"), radial, error).has_value());
  // More teeth than the 65-row grid closes: half a wheel, whose faces are no annulus.
  const Mesh half = GridToMesh(Generate({0, 0, 32, 20, false}));
  EXPECT_FALSE(BoredMesh(half, Parsed("5"), radial, error).has_value());
  EXPECT_NE(error.find("do not close"), std::string::npos) << error;
}

TEST_F(BoredDisc, TheOutlineHasTheBoreAsItsInnerLoop) {
  const Grid grid = Generate({1, 1, 24, 20, false});
  const double radial = 40 / TORVIK_OUTER_RADIUS;
  const BoreShape shape = Parsed("8:key=2x1");
  const Outline outline = BoredOutline(GridOutline(grid), shape, radial);
  const OutlinePart part = ScaleOutline(outline, 40);
  ASSERT_EQ(part.loops.size(), 2u);
  double twice = 0;
  const OutlineLoop& inner = part.loops[1];
  for (std::size_t k = 0; k < inner.size(); ++k) {
    const OutlinePoint& a = inner[k];
    const OutlinePoint& b = inner[(k + 1) % inner.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  EXPECT_NEAR(-twice / 2, BoreArea(shape), 1e-9);  // clockwise, as a hole turns
  const OutlineNotes notes = NotesOf(part);
  EXPECT_TRUE(notes.hasInner);
  // The keyway's end lies 4 + 1 mm from the axis, its corners a little further.
  EXPECT_NEAR(notes.innerLargest / 2, std::hypot(1.0, 5.0), 1e-9);
}

}  // namespace
}  // namespace torvik::mesh
