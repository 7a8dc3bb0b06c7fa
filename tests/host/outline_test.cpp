// SPDX-License-Identifier: MIT
// A drawing of several parts, as a pair's outlines are: each placed where it stands,
// mirrored for the opposite hand, its loops turning as before, its ids and layers its own,
// and one page around all of them.
#include "mesh/outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mesh/outline_files.h"
#include "parts/placement.h"
#include "torvik/torvik_plugin.h"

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

// A ring of square section: the outer square of side 4, the inner one of side 2, turning
// as GridOutline turns them.
Outline SquareRing() {
  Outline outline;
  outline.outer = {{2, 2}, {-2, 2}, {-2, -2}, {2, -2}};
  outline.inner = {{1, -1}, {-1, -1}, {-1, 1}, {1, 1}};
  return outline;
}

TEST(OutlineDrawing, APlacedPartKeepsItsShapeAndTurningAndGetsItsOwnNames) {
  const Outline ring = SquareRing();
  const OutlinePart first = ScaleOutline(ring, TORVIK_OUTER_RADIUS);  // millimetres as units
  // Mirrored, an eighth of a turn about its axis at 10 mm on X, a millimetre a unit.
  const OutlinePart mate = parts::PlacedOutline(ring, {{1, 1}, true, std::atan(1.0), 10}, "mate");
  for (const OutlinePart* part : {&first, &mate}) {
    ASSERT_EQ(part->loops.size(), 2u);
    EXPECT_NEAR(Area(part->loops[0]), 16, 1e-12);
    EXPECT_NEAR(Area(part->loops[1]), -4, 1e-12);
  }
  // Turned by an eighth of a turn about (10, 0): a corner on the X axis.
  EXPECT_NEAR(mate.loops[0].back().x, 10 + std::sqrt(8.0), 1e-12);
  EXPECT_NEAR(mate.loops[0].back().y, 0, 1e-12);

  const OutlineDrawing drawing{{first, mate}, false};
  const std::string svg = SvgBytes(drawing, "");
  // One path a part, its loops in it, filled by the even-odd rule.
  for (const char* id : {"\"part\"", "\"mate\""}) {
    EXPECT_NE(svg.find(std::string("id=") + id + " fill-rule=\"evenodd\" d=\"M"), std::string::npos)
        << id;
  }
  // Each part's square of whole millimetres about its axis: 4 on either side of the
  // first (2.83 and a margin), 4 on either side of the mate; the page from 0, the
  // first part's axis at (4, 4) on it and its corner (2, 2) at (6, 2), Y down.
  EXPECT_NE(svg.find("width=\"18mm\" height=\"8mm\" viewBox=\"0 0 18 8\""), std::string::npos);
  EXPECT_NE(svg.find("d=\"M6 2 L2 2 L2 6 L6 6 Z M5 5 L3 5 L3 3 L5 3 Z\""), std::string::npos);
  const std::string dxf = DxfBytes(drawing, "");
  for (const char* layer : {"\nOUTER\n", "\nINNER\n", "\nMATE-OUTER\n", "\nMATE-INNER\n"}) {
    EXPECT_NE(dxf.find(layer), std::string::npos) << layer;
  }
}

}  // namespace
}  // namespace torvik::mesh
