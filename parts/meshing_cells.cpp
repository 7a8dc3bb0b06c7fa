// SPDX-License-Identifier: MIT
#include "parts/meshing_cells.h"

#include <cmath>
#include <numbers>

#include "generator/sine_cosine.h"

namespace torvik::parts::meshing {
namespace {

// An insertion sort that has moved more than this many keys per edge gives way to the
// full sort.
constexpr std::size_t kInsertionMovesPerEdge = 8;

// The edges of `outline` that may come within view: those that reach at least
// `fromRadius` from its axis and whose angles meet [centre - half, centre + half],
// turned by `turn` and moved by `offsetX`.
void ViewedEdges(const Outline& outline, double turn, double offsetX, double centre, double half,
                 double fromRadius, std::vector<Segment>& out) {
  out.clear();
  const SineCosine sineCosine = SinCos(turn);
  const double c = sineCosine.cosine;
  const double s = sineCosine.sine;
  const std::size_t n = outline.loop.size();
  const auto turnedAt = [&](std::size_t k) {
    const Point& p = outline.loop[k];
    return Point{c * p.x - s * p.y + offsetX, s * p.x + c * p.y};
  };
  // Edges in view mostly follow each other: each corner is turned once.
  std::size_t turnedIndex = n;
  Point turnedCorner{0, 0};
  const auto take = [&](std::size_t k) {
    if (outline.reach[k] < fromRadius) return;
    const std::size_t next = k + 1 == n ? 0 : k + 1;
    const Point a = k == turnedIndex ? turnedCorner : turnedAt(k);
    turnedCorner = turnedAt(next);
    turnedIndex = next;
    out.push_back({a, turnedCorner});
  };
  if (!outline.sorted || half >= std::numbers::pi / 2) {
    for (std::size_t k = 0; k < n; ++k) take(k);
    return;
  }
  // In the outline's own angles, from an edge's start a widest span before the view.
  double low = std::fmod(centre - half - turn - outline.widest, kTurn);
  if (low < 0) low += kTurn;
  const double length = 2 * half + outline.widest;
  const auto from = [&](double a) {
    return static_cast<std::size_t>(
        std::lower_bound(outline.angles.begin(), outline.angles.end(), a) - outline.angles.begin());
  };
  const auto to = [&](double a) {
    return static_cast<std::size_t>(
        std::upper_bound(outline.angles.begin(), outline.angles.end(), a) - outline.angles.begin());
  };
  if (low + length < kTurn) {
    for (std::size_t k = from(low); k < to(low + length); ++k) take(outline.byAngle[k]);
  } else {
    for (std::size_t k = from(low); k < n; ++k) take(outline.byAngle[k]);
    for (std::size_t k = 0; k < to(low + length - kTurn); ++k) take(outline.byAngle[k]);
  }
}

// How wide, about the line of centres, a wheel's points within the other's circle
// grown by a reach (radius r2, its axis C away) can lie: at radii from C - r2 to the
// wheel's own reach r1, and at angles no wider than those where
// cos a = (r^2 + C^2 - r2^2) / (2 r C) is least over those radii: at r1, or at the
// tangent radius sqrt(C^2 - r2^2) when nearer.
double ViewHalf(double ownReach, double otherCircle, double centreDistance) {
  const double tangent2 = centreDistance * centreDistance - otherCircle * otherCircle;
  if (!(tangent2 > 0)) return std::numbers::pi;
  const double r = std::min(ownReach, std::sqrt(tangent2));
  const double cosine = (r * r + tangent2) / (2 * r * centreDistance);
  if (!(cosine > -1 && cosine < 1)) return cosine >= 1 ? kAngleSlack : std::numbers::pi;
  return std::acos(cosine) * (1 + kMeasureSlack) + kAngleSlack;
}

// Keeps the edges of `edges` whose boxes come within `reach` of the box of `others`.
void NearBoxOf(std::vector<Segment>& edges, const std::vector<Segment>& others, double reach) {
  if (others.empty()) {
    edges.clear();
    return;
  }
  Box all = BoxOf(others.front());
  for (const Segment& s : others) {
    const Box b = BoxOf(s);
    all = {std::min(all.lowX, b.lowX), std::min(all.lowY, b.lowY), std::max(all.highX, b.highX),
           std::max(all.highY, b.highY)};
  }
  std::erase_if(edges, [&](const Segment& s) { return BoxGap(BoxOf(s), all) > reach; });
}

}  // namespace

void Sort(const std::vector<Segment>& edges, SortedEdges& out) {
  const std::size_t n = edges.size();
  out.order.resize(n);
  for (std::size_t k = 0; k < n; ++k) out.order[k] = {std::min(edges[k].a.y, edges[k].b.y), k};
  // A cell's edges come along its outline, across the line of centres, so nearly in
  // order of height one way or the other: turned the right way, an insertion sort
  // has little to move. Where it would move much, the full sort takes over; both give
  // the one order of the (height, index) keys.
  if (n > 1 && out.order.front().first > out.order.back().first) {
    std::reverse(out.order.begin(), out.order.end());
  }
  const std::size_t budget = kInsertionMovesPerEdge * n;
  std::size_t moves = 0;
  for (std::size_t k = 1; k < n && moves <= budget; ++k) {
    const std::pair<double, std::size_t> key = out.order[k];
    std::size_t j = k;
    for (; j > 0 && key < out.order[j - 1]; --j) out.order[j] = out.order[j - 1];
    out.order[j] = key;
    moves += k - j;
  }
  if (moves > budget) std::sort(out.order.begin(), out.order.end());
  out.edges.resize(n);
  out.boxes.resize(n);
  out.lows.resize(n);
  out.tallest = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const auto& [low, index] = out.order[k];
    out.edges[k] = edges[index];
    out.boxes[k] = BoxOf(edges[index]);
    out.lows[k] = low;
    out.tallest = std::max(out.tallest, out.boxes[k].highY - low);
  }
}

View ViewAt(const Lattice& lattice, double centreDistance, double reach) {
  return {ViewHalf(lattice.firstReach, lattice.mateReach + reach, centreDistance),
          ViewHalf(lattice.mateReach, lattice.firstReach + reach, centreDistance),
          centreDistance - lattice.mateReach - reach, centreDistance - lattice.firstReach - reach};
}

std::vector<CellIndex> EveryCell(const Lattice& lattice) {
  std::vector<CellIndex> cells;
  for (std::size_t h = 0; h < lattice.heights.size(); ++h) {
    for (int32_t pose = 0; pose < lattice.poses; ++pose) cells.push_back({h, pose});
  }
  return cells;
}

void CellEdges(const Lattice& lattice, const View& view, std::size_t height, int32_t pose,
               double phase, double offsetX, std::vector<Segment>& first,
               std::vector<Segment>& mate) {
  const double angle = lattice.pitch * pose / lattice.poses;
  ViewedEdges(lattice.first[height], angle, 0, 0, view.firstHalf, view.firstFrom, first);
  MateEdges(lattice, view, height, pose, phase, offsetX, mate);
}

void MateEdges(const Lattice& lattice, const View& view, std::size_t height, int32_t pose,
               double phase, double offsetX, std::vector<Segment>& mate) {
  const double angle = lattice.pitch * pose / lattice.poses;
  ViewedEdges(lattice.mate[height], phase - lattice.ratio * angle, offsetX, std::numbers::pi,
              view.mateHalf, view.mateFrom, mate);
}

namespace {

// Where EveryCell puts a cell.
std::size_t StoreIndex(const Lattice& lattice, const CellIndex& cell) {
  return cell.height * static_cast<std::size_t>(lattice.poses) +
         static_cast<std::size_t>(cell.pose);
}

}  // namespace

bool StoreCovers(const CellStore* store, double phase, const View& view) {
  return store != nullptr && store->filled && store->phase == phase &&
         view.firstHalf <= store->view.firstHalf && view.mateHalf <= store->view.mateHalf &&
         view.firstFrom >= store->view.firstFrom && view.mateFrom >= store->view.mateFrom;
}

const KeptCell& EdgesAbout(const Lattice& lattice, const View& view, const CellIndex& cell,
                           double phase, Scratch& scratch) {
  if (StoreCovers(lattice.store, phase, view))
    return lattice.store->cells[StoreIndex(lattice, cell)];
  CellEdges(lattice, view, cell.height, cell.pose, phase, 0, scratch.about.first, scratch.mate);
  Sort(scratch.mate, scratch.about.mate);
  return scratch.about;
}

const SortedEdges& EdgesNear(const Lattice& lattice, const View& view, const CellIndex& cell,
                             double phase, double centreDistance, double reach, Scratch& scratch) {
  if (!StoreCovers(lattice.store, phase, view)) {
    CellEdges(lattice, view, cell.height, cell.pose, phase, centreDistance, scratch.first,
              scratch.mate);
    NearBoxOf(scratch.first, scratch.mate, reach);
    Sort(scratch.mate, scratch.mateSorted);
    return scratch.mateSorted;
  }
  // Moved out along X: the same doubles as turning with the offset added last, and
  // the same order by height.
  const KeptCell& kept = lattice.store->cells[StoreIndex(lattice, cell)];
  SortedEdges& mate = scratch.mateSorted;
  const std::size_t n = kept.mate.edges.size();
  mate.edges.resize(n);
  mate.boxes.resize(n);
  mate.lows = kept.mate.lows;
  mate.tallest = kept.mate.tallest;
  for (std::size_t m = 0; m < n; ++m) {
    const Segment& e = kept.mate.edges[m];
    const Box& b = kept.mate.boxes[m];
    mate.edges[m] = {{e.a.x + centreDistance, e.a.y}, {e.b.x + centreDistance, e.b.y}};
    mate.boxes[m] = {b.lowX + centreDistance, b.lowY, b.highX + centreDistance, b.highY};
  }
  scratch.first = kept.first;
  NearBoxOf(scratch.first, mate.edges, reach);
  return mate;
}

}  // namespace torvik::parts::meshing
