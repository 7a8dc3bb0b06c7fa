// SPDX-License-Identifier: MIT
// The lattice of a pair's cells (a pose of the first wheel and a height) and what a
// cell shows: the sections at each height, the edges of both wheels that can come in
// view of the other at a centre distance, turned to the cell's pose, and the edges
// sorted for finding those near a band of heights in y. The search and the proof
// look at the same edges through it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "parts/cores.h"
#include "parts/meshing_plane.h"
#include "parts/meshing_sections.h"

namespace torvik::parts::meshing {

// Cells take a few microseconds each: a thread takes no fewer than these at a time.
constexpr std::size_t kCellsPerPiece = 16;
// A lattice gets another thread for every so many cells.
constexpr std::size_t kCellsPerCore = 400;

// A cell's edges of one wheel, sorted by the low ends of their boxes in y, so that
// those meeting a band of heights in y are found without looking at the rest.
struct SortedEdges {
  std::vector<Segment> edges;
  std::vector<Box> boxes;
  std::vector<double> lows;
  double tallest = 0;                                 // the largest box height in y
  std::vector<std::pair<double, std::size_t>> order;  // scratch, kept from cell to cell
};

// Fills `out` with `edges`, sorted; what `out` held before is dropped.
void Sort(const std::vector<Segment>& edges, SortedEdges& out);

// Calls visit(k) for every edge whose box meets [low, high] in y.
template <typename Visit>
void EdgesMeeting(const SortedEdges& sorted, double low, double high, Visit visit) {
  auto k = static_cast<std::size_t>(
      std::lower_bound(sorted.lows.begin(), sorted.lows.end(), low - sorted.tallest) -
      sorted.lows.begin());
  for (; k < sorted.lows.size() && sorted.lows[k] <= high; ++k) {
    if (sorted.boxes[k].highY >= low) visit(k);
  }
}

// A cell's edges of both wheels about each one's own axis (the mate's not moved out),
// the mate's sorted.
struct KeptCell {
  std::vector<Segment> first;
  SortedEdges mate;
};

// What a thread reuses from cell to cell.
struct Scratch {
  std::vector<Segment> first;
  std::vector<Segment> mate;
  SortedEdges mateSorted;
  KeptCell about;
};

struct CellStore;

// The sections and the lattice they are checked on.
struct Lattice {
  std::vector<double> heights;
  std::vector<Outline> first;  // the first's outline at each height
  std::vector<Outline> mate;   // the mate's, about its own axis, not turned
  int32_t poses = 0;
  double pitch = 0;  // the first's, radians
  double ratio = 0;
  double firstReach = 0;  // the largest radius of each mesh, mm
  double mateReach = 0;
  double heightBound = 0;  // mm: what the heights can miss, both wheels
  Cores* cores = nullptr;  // what the passes over the cells are spread over
  std::vector<Scratch>* scratch =
      nullptr;                 // each worker's (cores->Workers()), kept from cell to cell
  CellStore* store = nullptr;  // filled by the first pass over every cell at a phase, if any
};

// What of a cell the two wheels may show each other at a centre distance: the half
// angle about the line of centres and the least radius from its axis at which each
// wheel's edges can come within the other's circle grown by a reach.
struct View {
  double firstHalf;
  double mateHalf;
  double firstFrom;
  double mateFrom;
};

View ViewAt(const Lattice& lattice, double centreDistance, double reach);

// Every cell's edges at one phase, kept for the passes that look at them there in
// turn, so that each cell is turned and sorted once, as `view` shows them.
struct CellStore {
  bool filled = false;
  double phase = 0;
  View view{};
  std::vector<KeptCell> cells;  // as EveryCell orders them
  std::size_t worstCell = 0;    // the cell of the largest contact distance, once known
};

struct CellIndex {
  std::size_t height;
  int32_t pose;
};

// Every cell of the lattice, height after height.
std::vector<CellIndex> EveryCell(const Lattice& lattice);

// One cell's edges in view: the first turned to its pose, the mate turned and
// standing at `offsetX` (the centre distance, or 0 to look at it about its axis).
void CellEdges(const Lattice& lattice, const View& view, std::size_t height, int32_t pose,
               double phase, double offsetX, std::vector<Segment>& first,
               std::vector<Segment>& mate);

// Whether `store` holds every edge that `view` shows at `phase`: its cones are as
// wide and its radii start as near.
bool StoreCovers(const CellStore* store, double phase, const View& view);

// Fills `lattice.store` with every cell's edges at `phase` as `view` shows them, and
// calls visit(k, kept, worker) for each cell k as it is filled (on the threads of
// `lattice.cores`, `worker` the thread's number).
template <typename Visit>
void FillStore(const Lattice& lattice, double phase, const View& view, Visit visit);

// A cell's edges about each wheel's own axis, the mate's sorted, at least those `view`
// shows: from the store when it covers them, else turned and sorted into `scratch`.
const KeptCell& EdgesAbout(const Lattice& lattice, const View& view, const CellIndex& cell,
                           double phase, Scratch& scratch);

// One cell's edges of the mate in view, turned and standing at `offsetX`, as CellEdges
// gives them.
void MateEdges(const Lattice& lattice, const View& view, std::size_t height, int32_t pose,
               double phase, double offsetX, std::vector<Segment>& mate);

// A cell's edges with the mate at `centreDistance`: in `scratch.first` the first's
// that come within `reach` of the box of the mate's, and the mate's sorted (the
// returned `scratch.mateSorted`), at least those `view` shows: taken from the store
// when it covers them.
const SortedEdges& EdgesNear(const Lattice& lattice, const View& view, const CellIndex& cell,
                             double phase, double centreDistance, double reach, Scratch& scratch);

template <typename Visit>
void FillStore(const Lattice& lattice, double phase, const View& view, Visit visit) {
  CellStore& store = *lattice.store;
  const std::vector<CellIndex> cells = EveryCell(lattice);
  store.filled = false;
  store.cells.resize(cells.size());
  lattice.cores->Split(cells.size(), kCellsPerPiece,
                       [&](std::size_t begin, std::size_t end, std::size_t worker) {
                         Scratch& scratch = (*lattice.scratch)[worker];
                         for (std::size_t k = begin; k < end; ++k) {
                           KeptCell& kept = store.cells[k];
                           CellEdges(lattice, view, cells[k].height, cells[k].pose, phase, 0,
                                     kept.first, scratch.mate);
                           // The sort's own scratch stays the thread's.
                           std::swap(kept.mate.order, scratch.mateSorted.order);
                           Sort(scratch.mate, kept.mate);
                           std::swap(kept.mate.order, scratch.mateSorted.order);
                           visit(k, kept, worker);
                         }
                       });
  store.filled = true;
  store.phase = phase;
  store.view = view;
}

}  // namespace torvik::parts::meshing
