// SPDX-License-Identifier: MIT
#include "parts/meshing_cells.h"

#include <cmath>
#include <numbers>

#include "generator/sine_cosine.h"

namespace torvik::parts::meshing {
namespace {

// The edges of `outline` that may come within view: those that reach at least
// `fromRadius` from its axis and whose angles meet [centre - half, centre + half],
// turned by `turn` and moved by `offsetX`.
void ViewedEdges(const Outline& outline, double turn, double offsetX, double centre, double half,
                 double fromRadius, std::vector<Segment>& out) {
  out.clear();
  const SineCosine turned = SinCos(turn);
  const double c = turned.cosine;
  const double s = turned.sine;
  const auto take = [&](std::size_t k) {
    if (outline.reach[k] < fromRadius) return;
    const Point& p = outline.loop[k];
    const Point& q = outline.loop[(k + 1) % outline.loop.size()];
    out.push_back({{c * p.x - s * p.y + offsetX, s * p.x + c * p.y},
                   {c * q.x - s * q.y + offsetX, s * q.x + c * q.y}});
  };
  const std::size_t n = outline.loop.size();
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
    for (std::size_t k = from(low); k < to(low + length); ++k) take(k);
  } else {
    for (std::size_t k = from(low); k < n; ++k) take(k);
    for (std::size_t k = 0; k < to(low + length - kTurn); ++k) take(k);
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
  out.order.clear();
  for (std::size_t k = 0; k < edges.size(); ++k) {
    out.order.emplace_back(std::min(edges[k].a.y, edges[k].b.y), k);
  }
  std::sort(out.order.begin(), out.order.end());
  out.edges.clear();
  out.boxes.clear();
  out.lows.clear();
  out.tallest = 0;
  for (const auto& [low, k] : out.order) {
    out.edges.push_back(edges[k]);
    out.boxes.push_back(BoxOf(edges[k]));
    out.lows.push_back(low);
    out.tallest = std::max(out.tallest, out.boxes.back().highY - low);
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
  ViewedEdges(lattice.mate[height], phase - lattice.ratio * angle, offsetX, std::numbers::pi,
              view.mateHalf, view.mateFrom, mate);
}

const SortedEdges& EdgesNear(const Lattice& lattice, const View& view, const CellIndex& cell,
                             double phase, double centreDistance, double reach, Scratch& scratch) {
  CellEdges(lattice, view, cell.height, cell.pose, phase, centreDistance, scratch.first,
            scratch.mate);
  NearBoxOf(scratch.first, scratch.mate, reach);
  Sort(scratch.mate, scratch.mateSorted);
  return scratch.mateSorted;
}

}  // namespace torvik::parts::meshing
