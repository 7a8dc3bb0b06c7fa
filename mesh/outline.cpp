// SPDX-License-Identifier: MIT
#include "mesh/outline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "torvik/torvik_plugin.h"

namespace torvik::mesh {
namespace {

// Adding +0.0 turns -0.0 into 0.0 and leaves every other value as it is, as the
// meshes' weld does.
OutlinePoint Folded(const GridPoint& p) { return {p.x + 0.0, p.y + 0.0}; }

bool Same(const OutlinePoint& a, const OutlinePoint& b) { return a.x == b.x && a.y == b.y; }

double Radius2(const OutlinePoint& p) { return p.x * p.x + p.y * p.y; }

// The outermost and innermost of the row's points among `columns` (ties: the first).
std::pair<OutlinePoint, OutlinePoint> Extremes(const Grid& grid, int32_t row,
                                               const std::vector<int32_t>& columns) {
  OutlinePoint outer = Folded(At(grid, row, columns.front()));
  OutlinePoint inner = outer;
  for (const int32_t column : columns) {
    const OutlinePoint p = Folded(At(grid, row, column));
    if (Radius2(p) > Radius2(outer)) outer = p;
    if (Radius2(p) < Radius2(inner)) inner = p;
  }
  return {outer, inner};
}

// The row's outer and inner point: its top face's, or where the top is a single
// point (no flat top), the whole row's.
std::pair<OutlinePoint, OutlinePoint> RowExtremes(const Grid& grid, int32_t row) {
  double top = At(grid, row, 0).z;
  for (int32_t column = 1; column < grid.columnCount; ++column) {
    top = std::max(top, At(grid, row, column).z);
  }
  std::vector<int32_t> topFace;
  std::vector<int32_t> all;
  bool flat = false;
  for (int32_t column = 0; column < grid.columnCount; ++column) {
    all.push_back(column);
    if (At(grid, row, column).z != top) continue;
    if (!topFace.empty() &&
        !Same(Folded(At(grid, row, column)), Folded(At(grid, row, topFace.front())))) {
      flat = true;
    }
    topFace.push_back(column);
  }
  return Extremes(grid, row, flat ? topFace : all);
}

void Append(OutlineLoop& loop, const OutlinePoint& p) {
  if (loop.empty() || !Same(loop.back(), p)) loop.push_back(p);
}

// Drops the closing repeat; false when the loop's ends do not meet.
bool Close(OutlineLoop& loop) {
  if (loop.size() < 2) return true;
  if (!Same(loop.back(), loop.front())) return false;
  loop.pop_back();
  return true;
}

double Distance(const OutlinePoint& p, const OutlinePoint& centre) {
  return std::hypot(p.x - centre.x, p.y - centre.y);
}

// Whether two distances are one, but for the last bits the sine and cosine leave.
bool Level(double low, double high) { return high - low <= 1e-9 * high; }

}  // namespace

Outline GridOutline(const Grid& grid) {
  Outline outline;
  if (grid.rowCount < 1 || grid.columnCount < 1) return outline;
  for (int32_t row = 0; row < grid.rowCount; ++row) {
    const auto [outer, inner] = RowExtremes(grid, row);
    Append(outline.outer, outer);
    if (grid.closedProfile) Append(outline.inner, inner);
  }
  outline.open = !Close(outline.outer);
  Close(outline.inner);
  if (outline.outer.size() < 3) {
    outline.outer.clear();
    outline.inner.clear();
  }
  if (outline.inner.size() < 3) outline.inner.clear();
  std::reverse(outline.inner.begin(), outline.inner.end());
  return outline;
}

OutlinePart ScaleOutline(const Outline& outline, double tipRadiusMillimetres) {
  const double factor = tipRadiusMillimetres / TORVIK_OUTER_RADIUS;
  OutlinePart part;
  for (const OutlineLoop* loop : {&outline.outer, &outline.inner}) {
    if (loop->empty()) continue;
    OutlineLoop scaled;
    scaled.reserve(loop->size());
    for (const OutlinePoint& p : *loop) scaled.push_back({p.x * factor, p.y * factor});
    part.loops.push_back(std::move(scaled));
  }
  return part;
}

OutlineNotes NotesOf(const OutlinePart& part) {
  OutlineNotes notes;
  if (part.loops.empty()) return notes;
  const OutlineLoop& outer = part.loops.front();
  std::vector<double> radii;
  radii.reserve(outer.size());
  for (const OutlinePoint& p : outer) radii.push_back(Distance(p, part.centre));
  const auto [low, high] = std::minmax_element(radii.begin(), radii.end());
  notes.tipDiameter = 2 * *high;
  notes.rootDiameter = 2 * *low;
  if (!Level(*low, *high)) {
    // A tooth begins where the loop rises past the middle of tip and root.
    const double middle = (*low + *high) / 2;
    for (std::size_t k = 0; k < radii.size(); ++k) {
      const double before = radii[(k + radii.size() - 1) % radii.size()];
      if (radii[k] > middle && before <= middle) ++notes.teeth;
    }
  }
  if (part.loops.size() > 1) {
    notes.hasInner = true;
    double nearest = Distance(part.loops[1].front(), part.centre);
    double farthest = nearest;
    for (const OutlinePoint& p : part.loops[1]) {
      nearest = std::min(nearest, Distance(p, part.centre));
      farthest = std::max(farthest, Distance(p, part.centre));
    }
    notes.innerSmallest = 2 * nearest;
    notes.innerLargest = 2 * farthest;
    notes.innerRound = Level(nearest, farthest);
  }
  return notes;
}

}  // namespace torvik::mesh
