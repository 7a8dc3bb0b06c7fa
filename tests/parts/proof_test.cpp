// SPDX-License-Identifier: MIT
// The mate's proof on hand-made edges and outlines: that two edges nearer than the
// bound, or crossing, are never passed as clear, that edges just farther apart are,
// and that an outline which does not hold its axis, or a wheel standing inside the
// other, is never proven clear however far its edges keep apart; that the edges kept
// for a phase give the proof the same verdicts; and where the search's clear distance
// lies for outlines whose gaps are known.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "parts/cores.h"
#include "parts/meshing_cells.h"
#include "parts/meshing_proof.h"
#include "parts/meshing_search.h"
#include "parts/meshing_sections.h"

namespace torvik::parts::meshing {
namespace {

constexpr double kBound = 0.5;  // a power of two, so that its square is exact
constexpr double kJustOver = kBound + 0x1p-20;
constexpr double kJustUnder = kBound - 0x1p-20;
// Where the mate stands: only the box test's rounding allowance depends on it.
constexpr double kCentreDistance = 10;

// An edge along the direction (3, 4) from the origin, moved `gap` across it: two of
// them are parallel edges `gap` apart whose boxes overlap.
Segment Slanted(double gap, double length = 5) {
  const double ax = -4 * gap / 5;
  const double ay = 3 * gap / 5;
  return {{ax, ay}, {ax + 3 * length / 5, ay + 4 * length / 5}};
}

CellVerdict VerdictOf(const std::vector<Segment>& first, const std::vector<Segment>& mate) {
  SortedEdges sorted;
  Sort(mate, sorted);
  return ProveCell(first, sorted, ProofReachOf(kBound, 2 * kBound, kCentreDistance));
}

struct PairRow {
  const char* name;
  Segment first;
  Segment mate;
  bool clear;
  double distance;  // the smallest gap expected in doubles (at most the reach)
};

const PairRow kPairRows[] = {
    // Crossing edges whose every end lies far from the other edge: only the crossing
    // test sees them.
    {"an X of long edges", {{-10, -10}, {10, 10}}, {{-10, 10}, {10, -10}}, false, 0},
    {"a shallow crossing of long edges", {{-100, -1}, {100, 1}}, {{-100, 1}, {100, -1}}, false, 0},
    // Nearer than the bound: 0.6 of it, level and slanted, and just under it.
    {"level, 0.6 of the bound",
     {{0, 0}, {4, 0}},
     {{1, 0.6 * kBound}, {5, 0.6 * kBound}},
     false,
     0.6 * kBound},
    {"slanted, 0.6 of the bound", Slanted(0), Slanted(0.6 * kBound), false, 0.6 * kBound},
    {"level, just under", {{0, 0}, {4, 0}}, {{1, kJustUnder}, {5, kJustUnder}}, false, kJustUnder},
    {"slanted, just under", Slanted(0), Slanted(kBound*(1 - 1e-6)), false, kBound*(1 - 1e-6)},
    {"level, at the bound", {{0, 0}, {4, 0}}, {{1, kBound}, {5, kBound}}, false, kBound},
    // Nearly parallel edges, a tip facing a root: the ends' distances to the other edge
    // differ by less than the fast arithmetic can tell.
    {"nearly parallel, 0.6 of the bound",
     {{0, 0}, {4, 0}},
     {{0, 0.6 * kBound}, {4, 0.6 * kBound + 1e-13}},
     false,
     0.6 * kBound},
    {"nearly parallel, just under",
     {{0, 0}, {4, 0}},
     {{0, kJustUnder}, {4, kJustUnder + 1e-13}},
     false,
     kJustUnder},
    {"nearly parallel, just over",
     {{0, 0}, {4, 0}},
     {{0, kJustOver}, {4, kJustOver + 1e-13}},
     true,
     kJustOver},
    // A corner of one above the middle of the other, where no two ends come near.
    {"a corner over a middle, 0.6 of the bound",
     {{0, 0}, {4, 0}},
     {{2, 0.6 * kBound}, {2, 5}},
     false,
     0.6 * kBound},
    {"a corner over a middle, just over",
     {{0, 0}, {4, 0}},
     {{2, kJustOver}, {2, 5}},
     true,
     kJustOver},
    // Just farther than the bound, and far apart.
    {"level, just over", {{0, 0}, {4, 0}}, {{1, kJustOver}, {5, kJustOver}}, true, kJustOver},
    {"slanted, just over", Slanted(0), Slanted(kBound*(1 + 1e-6)), true, kBound*(1 + 1e-6)},
    {"far apart", {{0, 0}, {4, 0}}, {{0, 3}, {4, 3}}, true, 2 * kBound},
};

TEST(ProofOfClearance, EdgesNearerThanTheBoundOrCrossingAreNeverClear) {
  for (const PairRow& row : kPairRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FartherThan(row.first, row.mate, ProofReachOf(kBound, 0, 0).squared), row.clear);
    EXPECT_EQ(FartherThan(row.mate, row.first, ProofReachOf(kBound, 0, 0).squared), row.clear);
    // The cell's verdict, with its box test before the exact one, either way round.
    for (const bool swapped : {false, true}) {
      const CellVerdict verdict =
          swapped ? VerdictOf({row.mate}, {row.first}) : VerdictOf({row.first}, {row.mate});
      EXPECT_EQ(verdict.clear, row.clear) << (swapped ? "swapped" : "");
      EXPECT_NEAR(verdict.smallest, row.distance, 1e-12) << (swapped ? "swapped" : "");
    }
  }
}

// The mate's edges are found by their heights in y: a tall edge whose low end lies far
// below a first's edge still reaches it, among many short ones.
TEST(ProofOfClearance, ATallEdgeReachingIntoTheBandIsTested) {
  std::vector<Segment> mate;
  for (int k = 0; k < 20; ++k) mate.push_back({{10, k * 0.1}, {11, k * 0.1}});
  mate.push_back({{2.3, -50}, {2.3, 50}});
  EXPECT_FALSE(VerdictOf({{{0, 20}, {2, 20}}}, mate).clear);
  EXPECT_TRUE(VerdictOf({{{0, 20}, {1.5, 20}}}, mate).clear);
}

Loop Rectangle(double left, double bottom, double right, double top) {
  return {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
}

// A square of side 4 about the axis with a notch from the right that holds the axis:
// its box holds the axis, its edges keep 1 from it, and the axis lies outside.
Loop Notched() { return {{-2, -2}, {2, -2}, {2, -1}, {-1, -1}, {-1, 1}, {2, 1}, {2, 2}, {-2, 2}}; }

TEST(ProofOfClearance, AnOutlineHoldsItsAxisOnlyWithAMarginBeyondTheRounding) {
  struct Row {
    const char* name;
    Loop loop;
    bool holds;
  };
  const Loop square = Rectangle(-1, -1, 1, 1);
  const Row rows[] = {
      {"a square about the axis", square, true},
      {"the same, clockwise", {square.rbegin(), square.rend()}, true},
      {"a square beside the axis", Rectangle(1, -1, 3, 1), false},
      {"a notch that holds the axis", Notched(), false},
      // Turning by a pose moves corners by a few roundings: an edge within a thousand
      // of them (per millimetre of size) could pass to the other side.
      {"an edge a rounding's breadth from the axis", Rectangle(-1e-7, -1, 2, 1), false},
      {"an edge well beyond the rounding", Rectangle(-1e-4, -1, 2, 1), true},
      {"the axis on a corner", Rectangle(0, 0, 2, 2), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(HoldsItsAxis(row.loop), row.holds);
  }
}

// A lattice of one height and one pose by hand: the first wheel's outline about the
// origin, the mate's about its own axis, each reaching as far as its corners.
struct HandLattice {
  Cores cores{0};
  std::vector<Scratch> scratch = std::vector<Scratch>(cores.Workers());
  CellStore store;
  Lattice lattice;

  HandLattice(const Loop& first, const Loop& mate) {
    lattice.heights = {0};
    lattice.first = {OutlineOf(first)};
    lattice.mate = {OutlineOf(mate)};
    lattice.poses = 1;
    lattice.pitch = kTurn / 4;
    lattice.ratio = 1;
    lattice.firstReach = Reach(first);
    lattice.mateReach = Reach(mate);
    lattice.cores = &cores;
    lattice.scratch = &scratch;
  }

  // Keeps the cell's edges at phase 0 as a pass from `nearest` on, looking `reach`
  // far, takes them.
  void Keep(double nearest, double reach) {
    lattice.store = &store;
    FillStore(lattice, 0, ViewAt(lattice, nearest, reach),
              [](std::size_t, const KeptCell&, std::size_t) {});
  }

  static double Reach(const Loop& loop) {
    double reach = 0;
    for (const Point& p : loop) reach = std::max(reach, std::hypot(p.x, p.y));
    return reach;
  }

  bool Proven(double centreDistance, double bound, double& smallest) const {
    return ProvenClear(lattice, 0, centreDistance, bound, 2 * bound, smallest);
  }
};

TEST(ProofOfClearance, TwoSquaresAreProvenClearOnlyFartherApartThanTheBound) {
  const Loop square = Rectangle(-1, -1, 1, 1);
  const HandLattice hand(square, square);
  const double bound = 0.1;
  double smallest = 0;
  // Facing sides at x = 1 and x = centreDistance - 1.
  EXPECT_TRUE(hand.Proven(2 + 1.2 * bound, bound, smallest));
  EXPECT_NEAR(smallest, 1.2 * bound, 1e-12);
  EXPECT_FALSE(hand.Proven(2 + 0.6 * bound, bound, smallest));
  EXPECT_NEAR(smallest, 0.6 * bound, 1e-12);
  EXPECT_FALSE(hand.Proven(2 - bound, bound, smallest));
}

// The proof on the kept edges, and past what they cover on edges of its own.
TEST(ProofOfClearance, KeptEdgesGiveTheSameVerdicts) {
  const Loop square = Rectangle(-1, -1, 1, 1);
  const double bound = 0.1;
  for (const double nearest : {2 - bound, 2 + 2 * bound}) {
    SCOPED_TRACE(nearest);
    HandLattice hand(square, square);
    hand.Keep(nearest, StoreReach(bound));
    double smallest = 0;
    EXPECT_TRUE(hand.Proven(2 + 1.2 * bound, bound, smallest));
    EXPECT_NEAR(smallest, 1.2 * bound, 1e-12);
    EXPECT_FALSE(hand.Proven(2 + 0.6 * bound, bound, smallest));
    EXPECT_NEAR(smallest, 0.6 * bound, 1e-12);
    EXPECT_FALSE(hand.Proven(2 - bound, bound, smallest));
  }
}

// The clear distance is the last at which any two edges come within the wanted gap:
// between facing sides, from a corner to a side, and between two corners, whose gap
// runs slanted.
TEST(SearchOfTheClearDistance, IsWhereTheLastGapReachesTheWantedOne) {
  const double wanted = 0.1;
  struct Row {
    const char* name;
    Loop mate;
    double clear;
  };
  const Row rows[] = {
      {"facing sides", Rectangle(-1, -1, 1, 1), 2 + wanted},
      {"a corner facing a side", {{0, -1.5}, {1.5, 0}, {0, 1.5}, {-1.5, 0}}, 2.5 + wanted},
      {"corner to corner", Rectangle(-1, 1 + 0.6 * wanted, 1, 3), 2 + 0.8 * wanted},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const bool kept : {false, true}) {
      HandLattice hand(Rectangle(-1, -1, 1, 1), row.mate);
      if (kept) hand.Keep(1, StoreReach(wanted));
      EXPECT_NEAR(ClearDistance(hand.lattice, 0, 1, wanted), row.clear, 1e-12);
    }
  }
}

TEST(ProofOfClearance, AnOutlineThatDoesNotHoldItsAxisIsNeverProvenClear) {
  const Loop square = Rectangle(-1, -1, 1, 1);
  double smallest = 0;
  // Far apart, so that only the outlines' shapes can refuse the proof.
  EXPECT_TRUE(HandLattice(square, square).Proven(10, 0.1, smallest));
  EXPECT_FALSE(HandLattice(square, Notched()).Proven(10, 0.1, smallest));
  EXPECT_FALSE(HandLattice(Notched(), square).Proven(10, 0.1, smallest));
}

TEST(ProofOfClearance, AMateInsideTheFirstIsNeverProvenClear) {
  // The mate's square stands within the first's, its sides 1 from the first's.
  const HandLattice hand(Rectangle(-5, -5, 5, 5), Rectangle(-1, -1, 1, 1));
  double smallest = 0;
  EXPECT_FALSE(hand.Proven(3, 0.1, smallest));
  // And the other way about.
  const HandLattice reversed(Rectangle(-1, -1, 1, 1), Rectangle(-5, -5, 5, 5));
  EXPECT_FALSE(reversed.Proven(3, 0.1, smallest));
}

}  // namespace
}  // namespace torvik::parts::meshing
