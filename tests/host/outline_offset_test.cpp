// SPDX-License-Identifier: MIT
// Kerf compensation on hand-made parts whose paths can be worked out on paper: the
// outer loop grown and rounded, the bore shrunk with its corners sharp, the notes
// still the part's, and a kerf that no path can take refused with the drawing kept.
#include "mesh/outline_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "mesh/outline_files.h"

namespace torvik::mesh {
namespace {

double Area(const OutlineLoop& loop) {
  double twice = 0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const OutlinePoint& a = loop[k];
    const OutlinePoint& b = loop[(k + 1) % loop.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice / 2;
}

// The distance from p to the square of half side `half` about the origin (its outline).
double FromSquare(const OutlinePoint& p, double half) {
  const double dx = std::max(std::fabs(p.x) - half, 0.0);
  const double dy = std::max(std::fabs(p.y) - half, 0.0);
  return std::hypot(dx, dy);
}

// A square ring: the outer square of side 4 counter-clockwise, the bore of side 2
// clockwise, as GridOutline turns them.
OutlinePart SquareRing() {
  OutlinePart part;
  part.loops = {{{2, -2}, {2, 2}, {-2, 2}, {-2, -2}}, {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}}};
  return part;
}

TEST(KerfCompensation, GrowsTheOuterLoopRoundAndShrinksTheBore) {
  OutlineDrawing drawing{{SquareRing()}, true};
  ASSERT_EQ(CompensateKerf(drawing, 1.0), std::nullopt);
  EXPECT_EQ(drawing.kerf, 1.0);
  const OutlinePart& path = drawing.parts.front();
  ASSERT_EQ(path.loops.size(), 2u);
  // The square grown by 0.5: its sides pushed out, its corners quarter circles.
  const double grown = 16 + 4 * 4 * 0.5 + std::numbers::pi * 0.25;
  EXPECT_NEAR(Area(path.loops[0]), grown, 0.005 * 4 * 2 * std::numbers::pi * 0.5);
  EXPECT_LT(Area(path.loops[0]), grown);  // chords inside the arcs
  for (const OutlinePoint& p : path.loops[0]) {
    EXPECT_NEAR(FromSquare(p, 2), 0.5, 1e-9);  // every point on the arc or the side
  }
  for (std::size_t k = 0; k < path.loops[0].size(); ++k) {
    const OutlinePoint& a = path.loops[0][k];
    const OutlinePoint& b = path.loops[0][(k + 1) % path.loops[0].size()];
    EXPECT_GE(FromSquare({(a.x + b.x) / 2, (a.y + b.y) / 2}, 2), 0.5 - 0.005);  // chords close
  }
  // The bore's path: the square of side 1, its corners sharp, still clockwise.
  EXPECT_NEAR(Area(path.loops[1]), -1, 1e-12);
  EXPECT_EQ(path.loops[1].size(), 4u);
  // What --annotate states is the part's, and the kerf.
  ASSERT_TRUE(path.notes.has_value());
  EXPECT_DOUBLE_EQ(path.notes->tipDiameter, 2 * std::sqrt(8.0));
  const std::string dxf = DxfBytes(drawing, "");
  EXPECT_NE(dxf.find("kerf 1 mm: the lines are the beam's path, 0.5 mm off the part"),
            std::string::npos);
}

TEST(KerfCompensation, AKerfOfNoneLeavesTheDrawingAsItIs) {
  OutlineDrawing drawing{{SquareRing()}, false};
  const std::string before = SvgBytes(drawing, "");
  ASSERT_EQ(CompensateKerf(drawing, 0.0), std::nullopt);
  EXPECT_EQ(SvgBytes(drawing, ""), before);
  EXPECT_FALSE(drawing.parts.front().notes.has_value());
}

// A comb: a bar with a slot 1 mm wide and 3 deep cut into its top.
OutlinePart Comb() {
  OutlinePart part;
  part.loops = {{{-5, -2}, {5, -2}, {5, 2}, {0.5, 2}, {0.5, -1}, {-0.5, -1}, {-0.5, 2}, {-5, 2}}};
  return part;
}

TEST(KerfCompensation, AKerfThatNoPathTakesIsRefusedAndTheDrawingKept) {
  struct Case {
    const char* what;
    OutlinePart part;
    double kerf;
    const char* reason;
  };
  const Case cases[] = {
      {"negative", SquareRing(), -0.1, "the kerf must be 0 or more millimetres, not -0.1 mm"},
      {"not finite", SquareRing(), std::numeric_limits<double>::infinity(),
       "the kerf must be a finite number of millimetres"},
      {"not a number", SquareRing(), std::numeric_limits<double>::quiet_NaN(),
       "the kerf must be a finite number of millimetres"},
      {"as wide as the bore", SquareRing(), 2.0, "the kerf of 2 mm closes the bore of 2.828 mm"},
      {"wider than the slot", Comb(), 1.2, "the kerf of 1.2 mm closes a gap between the teeth"},
      {"beyond what the offset reckons with", Comb(), 1e300,
       "no tool path for the kerf of 1e+300 mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OutlineDrawing drawing{{c.part}, false};
    const std::string before = DxfBytes(drawing, "");
    const auto problem = CompensateKerf(drawing, c.kerf);
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->rfind(c.reason, 0), 0u) << *problem;
    EXPECT_EQ(problem->find('\n'), std::string::npos);
    EXPECT_EQ(DxfBytes(drawing, ""), before);
  }
  // Just narrower than the slot: the path goes down into it.
  OutlineDrawing comb{{Comb()}, false};
  ASSERT_EQ(CompensateKerf(comb, 0.9), std::nullopt);
  const OutlineLoop& path = comb.parts.front().loops.front();
  const auto lowest = std::min_element(path.begin(), path.end(), [](auto& a, auto& b) {
    return std::fabs(a.x) < 1 && (std::fabs(b.x) >= 1 || a.y < b.y);
  });
  EXPECT_NEAR(lowest->y, -1 + 0.45, 1e-9);
}

// Crossing loops are no part to offset.
TEST(KerfCompensation, AnOutlineThatCrossesItselfGetsNoPath) {
  OutlinePart bow;
  bow.loops = {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}};
  OutlineDrawing drawing{{bow}, false};
  const auto problem = CompensateKerf(drawing, 0.2);
  ASSERT_TRUE(problem.has_value());
  EXPECT_NE(problem->find("crosses itself"), std::string::npos) << *problem;
}

}  // namespace
}  // namespace torvik::mesh
