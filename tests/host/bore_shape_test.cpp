// SPDX-License-Identifier: MIT
// The bore as a maker writes it, and its polygon: the grammar's texts and refusals, a
// round hole's polygon round its circle within a hundredth of a millimetre, the flats
// and the keyway where they are written to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "mesh/bore.h"

namespace torvik::mesh {
namespace {

TEST(BoreText, ReadsEachKindAndRefusesWhatDoesNotFit) {
  struct Row {
    const char* text;
    bool read;
    BoreKind kind;
    double diameter, flat, keyWidth, keyDepth;
    const char* reason;  // a part of the refusal
  };
  const Row rows[] = {
      // Each kind; words in any case.
      {"5", true, BoreKind::kRound, 5, 0, 0, 0, ""},
      {"12.7", true, BoreKind::kRound, 12.7, 0, 0, 0, ""},
      {".5", true, BoreKind::kRound, 0.5, 0, 0, 0, ""},
      {"5.", true, BoreKind::kRound, 5, 0, 0, 0, ""},
      {"5:flat=4.5", true, BoreKind::kFlat, 5, 4.5, 0, 0, ""},
      {"5:FLAT=4.5", true, BoreKind::kFlat, 5, 4.5, 0, 0, ""},
      {"hex:5.5", true, BoreKind::kHex, 5.5, 0, 0, 0, ""},
      {"Hex:5.5", true, BoreKind::kHex, 5.5, 0, 0, 0, ""},
      {"8:key=2x1", true, BoreKind::kKey, 8, 0, 2, 1, ""},
      {"8:key=2X1.25", true, BoreKind::kKey, 8, 0, 2, 1.25, ""},
      // Off the grammar.
      {"", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"5mm", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {" 5", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"5:flat", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"8:key=2", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"8:key=2x", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"hex:", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"5,5", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"1.2.3", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"1e3", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      {"1234567890123456", false, BoreKind::kRound, 0, 0, 0, 0, "expected a diameter"},
      // Sizes that are no sizes.
      {"-5", false, BoreKind::kRound, 0, 0, 0, 0, "not negative"},
      {"8:key=-2x1", false, BoreKind::kRound, 0, 0, 0, 0, "not negative"},
      {"inf", false, BoreKind::kRound, 0, 0, 0, 0, "finite"},
      {"hex:NaN", false, BoreKind::kRound, 0, 0, 0, 0, "finite"},
      {"0", false, BoreKind::kRound, 0, 0, 0, 0, "above 0"},
      {"8:key=2x0", false, BoreKind::kRound, 0, 0, 0, 0, "above 0"},
      // A flat between half the diameter and the diameter; a keyway narrower than it.
      {"5:flat=5", false, BoreKind::kRound, 0, 0, 0, 0, "flat does not fit"},
      {"5:flat=2.5", false, BoreKind::kRound, 0, 0, 0, 0, "flat does not fit"},
      {"8:key=8x1", false, BoreKind::kRound, 0, 0, 0, 0, "keyway does not fit"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    std::string error;
    const std::optional<BoreShape> shape = ParseBore(row.text, error);
    ASSERT_EQ(shape.has_value(), row.read) << error;
    if (!row.read) {
      EXPECT_NE(error.find(row.reason), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(shape->kind, row.kind);
    EXPECT_EQ(shape->diameter, row.diameter);
    EXPECT_EQ(shape->flat, row.flat);
    EXPECT_EQ(shape->keyWidth, row.keyWidth);
    EXPECT_EQ(shape->keyDepth, row.keyDepth);
  }
}

// The nearest and farthest the polygon's edges come to the axis.
std::pair<double, double> Reach(const OutlineLoop& loop) {
  double nearest = INFINITY, farthest = 0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const OutlinePoint& a = loop[k];
    const OutlinePoint& b = loop[(k + 1) % loop.size()];
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(-(a.x * dx + a.y * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    nearest = std::min(nearest, std::hypot(a.x + dx * t, a.y + dy * t));
    farthest = std::max(farthest, std::hypot(a.x, a.y));
  }
  return {nearest, farthest};
}

double TwiceArea(const OutlineLoop& loop) {
  double twice = 0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const OutlinePoint& a = loop[k];
    const OutlinePoint& b = loop[(k + 1) % loop.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice;
}

TEST(BorePolygon, ARoundHoleLiesOutsideItsCircleWithinAHundredth) {
  for (const double diameter : {0.5, 3.0, 5.0, 22.0, 80.0, 300.0}) {
    SCOPED_TRACE(diameter);
    const OutlineLoop loop = BorePolygon({BoreKind::kRound, diameter, 0, 0, 0});
    const auto [nearest, farthest] = Reach(loop);
    EXPECT_GE(nearest, diameter / 2 - 1e-12);  // a shaft of the diameter goes in
    EXPECT_LE(farthest, diameter / 2 + kBoreRoundTolerance);
    EXPECT_GT(TwiceArea(loop), 0);  // counter-clockwise
    EXPECT_EQ(loop.size() % 4, 0u);
  }
}

TEST(BorePolygon, FlatsAndTheKeywayStandWhereTheyAreWritten) {
  // The D-shaft's flat at 4.5 - 2.5 = 2 mm above the axis, towards +Y.
  const OutlineLoop d = BorePolygon({BoreKind::kFlat, 5, 4.5, 0, 0});
  double top = -INFINITY;
  for (const OutlinePoint& p : d) top = std::max(top, p.y);
  EXPECT_DOUBLE_EQ(top, 2);
  EXPECT_GE(Reach(d).first, 2 - 1e-12);
  // The hexagon: six corners 5.5 / sqrt(3) from the axis, its flats 2.75 from it.
  const OutlineLoop hex = BorePolygon({BoreKind::kHex, 5.5, 0, 0, 0});
  ASSERT_EQ(hex.size(), 6u);
  EXPECT_NEAR(Reach(hex).first, 2.75, 1e-12);
  EXPECT_NEAR(Reach(hex).second, 5.5 / std::sqrt(3.0), 1e-12);
  EXPECT_NEAR(TwiceArea(hex) / 2, 5.5 * 5.5 * std::sqrt(3.0) / 2, 1e-12);
  // The keyway's end 4 + 1 mm from the axis, 2 mm wide, with the circle's polygon
  // otherwise.
  const OutlineLoop key = BorePolygon({BoreKind::kKey, 8, 0, 2, 1});
  int atEnd = 0;
  for (const OutlinePoint& p : key) {
    if (p.y == 5) {
      ++atEnd;
      EXPECT_EQ(std::fabs(p.x), 1);
    }
  }
  EXPECT_EQ(atEnd, 2);
  EXPECT_GT(TwiceArea(key), TwiceArea(BorePolygon({BoreKind::kRound, 8, 0, 0, 0})));
}

TEST(BoreText, TheRingsBandAndWireAreRefusedByName) {
  EXPECT_FALSE(BoreTypeRefusal(0, 0).has_value());
  EXPECT_FALSE(BoreTypeRefusal(2, 0).has_value());
  const auto ring = BoreTypeRefusal(4, 12.5);
  ASSERT_TRUE(ring.has_value());
  EXPECT_EQ(*ring,
            "the helical ring has the module's own bore, 12.50 mm across; a bore of ours is for "
            "the discs (Types 0 to 2)");
  EXPECT_EQ(BoreTypeRefusal(7, 0).value_or(""),
            "the toothed wire takes no bore; a bore is for the discs (Types 0 to 2)");
}

}  // namespace
}  // namespace torvik::mesh
