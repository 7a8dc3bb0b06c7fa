// SPDX-License-Identifier: MIT
#include "facts/surface_facts.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "sizes/wheel_sizes.h"
#include "torvik/torvik_plugin.h"

namespace torvik::facts {
namespace {

constexpr int32_t kTallGridRows = TORVIK_TALL_ROW_COUNT;  // AspectRate 1
constexpr int32_t kWideGridRows = TORVIK_WIDE_ROW_COUNT;  // any other AspectRate
constexpr int32_t kRowsPerTooth = TORVIK_ROWS_PER_TOOTH;
constexpr int32_t kLastProfileType = 7;
constexpr int32_t kHelicalDisc = 1;
constexpr int32_t kHerringboneDisc = 2;
constexpr int32_t kHelicalRing = 4;
constexpr int32_t kHerringboneRing = 5;
constexpr int32_t kToothedBand = 6;
constexpr int32_t kToothedWire = 7;
constexpr int32_t kFirstRingType = 3;
constexpr int32_t kLastRingType = 5;

// The module's tip radius and depth unit: the roots lie at kTipRadius - Depth /
// kDepthUnits, so on the axis from the Depth kAxisDepth on.
constexpr double kTipRadius = TORVIK_OUTER_RADIUS;
constexpr double kDepthUnits = TORVIK_DEPTH_UNITS;
constexpr double kAxisDepth = TORVIK_AXIS_DEPTH;
// The band's square section: its side, 20 / 127 of the module's unit.
constexpr double kBandSection = TORVIK_BAND_SECTION;
static_assert(kBandSection == 20.0 / 127.0);

// The smallest magnitude a double rounds to an infinite float from: halfway between
// the largest float and the next power of two.
const double kFloatOverflow = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);

bool IsRing(const ModuleSettings& settings) {
  return settings.type >= kFirstRingType && settings.type <= kLastRingType;
}

int32_t RowsOf(int32_t aspectRate) { return aspectRate == 1 ? kTallGridRows : kWideGridRows; }

int32_t ComputedRows(int32_t rows, bool crystal) { return crystal ? (rows - 1) / 2 + 1 : rows; }

int32_t ClosingTeeth(int32_t rows, bool crystal) {
  return (ComputedRows(rows, crystal) - 1) / kRowsPerTooth;
}

// A magnitude for a message, to three significant digits: "4e+299", "50", "0.5".
std::string ShortNumber(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3);
  return std::string(text, result.ptr);
}

std::string Join(const std::vector<std::string>& parts, const std::string& between) {
  std::string text;
  for (std::size_t k = 0; k < parts.size(); ++k) text += (k == 0 ? "" : between) + parts[k];
  return text;
}

std::string Teeth(int32_t count) {
  return std::to_string(count) + (count == 1 ? " tooth" : " teeth");
}

// "Count 40", or for a Count whose 4 x Count wraps, what it wraps to.
std::string CountText(const ModuleSettings& settings, const GridShape& shape) {
  std::string text = "Count " + std::to_string(settings.count);
  if (static_cast<int64_t>(settings.count) * kRowsPerTooth != shape.rowsPerTurn) {
    text += " (" + std::to_string(kRowsPerTooth) + " x Count wraps to " +
            std::to_string(shape.rowsPerTurn) + " rows per turn)";
  }
  return text;
}

double RootRadius(double depth) { return kTipRadius - depth / kDepthUnits; }

// Too many teeth for the rows there are: which settings would close the wheel.
std::string TooManyTeeth(const ModuleSettings& settings, const GridShape& shape) {
  const int32_t teeth = shape.rowsPerTurn / kRowsPerTooth;
  const double covered = static_cast<double>(shape.computedRows - 1) / shape.rowsPerTurn;
  std::vector<std::string> options;
  const bool tall = shape.rowCount == kTallGridRows;
  if (!tall && teeth <= ClosingTeeth(kTallGridRows, settings.crystal)) {
    options.push_back("AspectRate=1");
  }
  if (settings.crystal && teeth <= ClosingTeeth(shape.rowCount, false)) {
    options.push_back("Crystal=0");
  } else if (settings.crystal && !tall && options.empty() &&
             teeth <= ClosingTeeth(kTallGridRows, false)) {
    options.push_back("AspectRate=1 and Crystal=0");
  }
  options.push_back("at most " + Teeth(shape.closingTeeth));
  std::string grid = std::to_string(shape.rowCount) + "-row grid";
  std::string head =
      options.size() == 2 && options[0] == "AspectRate=1"
          ? CountText(settings, shape) + " needs the " + std::to_string(kTallGridRows) + "-row grid"
          : CountText(settings, shape) + " is more teeth than the " + grid +
                (settings.crystal ? " with Crystal" : "") + " closes";
  return "its " + std::to_string(shape.rowCount) + " rows cover " + ShortNumber(covered * 100) +
         "% of a turn; " + head + ": " + Join(options, ", or ");
}

}  // namespace

GridShape ShapeOfGrid(const ModuleSettings& settings) {
  GridShape shape;
  shape.rowCount = RowsOf(settings.aspectRate);
  shape.computedRows = ComputedRows(shape.rowCount, settings.crystal);
  shape.rowsPerTurn = static_cast<int32_t>(static_cast<uint32_t>(settings.count) *
                                           static_cast<uint32_t>(kRowsPerTooth));
  shape.closingTeeth = ClosingTeeth(shape.rowCount, settings.crystal);
  shape.closes = shape.rowsPerTurn > 0 && shape.rowsPerTurn <= shape.computedRows - 1;
  return shape;
}

void AddPoint(GridSummary& summary, double x, double y, double z) {
  ++summary.points;
  const double coordinates[] = {x, y, z};
  bool nan = false;
  bool infinite = false;
  for (int k = 0; k < 3; ++k) {
    const double c = coordinates[k];
    if (std::isnan(c)) {
      nan = true;
    } else if (std::isinf(c)) {
      infinite = true;
    } else {
      summary.farthest = std::max(summary.farthest, std::fabs(c));
      double& axis = k == 2 ? summary.farthestAlong : summary.farthestAcross;
      axis = std::max(axis, std::fabs(c));
    }
  }
  if (nan) {
    ++summary.nanPoints;
  } else if (infinite) {
    ++summary.infinitePoints;
  }
}

std::optional<std::string> GridProblem(const ModuleSettings& settings, const GridSummary& grid,
                                       double tipRadiusMillimetres, double widthMillimetres) {
  const double factor = tipRadiusMillimetres / kTipRadius;
  // A negative Depth puts the roots outside the tips; the Depth is to blame when
  // the tips would fit and the roots do not.
  const double root = RootRadius(settings.depth);
  const bool deepRoots = tipRadiusMillimetres < kFloatOverflow &&
                         (!std::isfinite(root) || !(root * factor < kFloatOverflow));
  const std::string depthBlame = "Depth " + NumberText(settings.depth) + " is too deep";
  if (grid.nanPoints > 0 || grid.infinitePoints > 0) {
    std::string text = grid.nanPoints > 0 && grid.infinitePoints > 0 ? "infinite and NaN points"
                       : grid.nanPoints > 0                          ? "NaN points"
                                                                     : "infinite points";
    return "the grid has " + text + (deepRoots ? ": " + depthBlame : "");
  }
  if (widthMillimetres > 0) {
    // The width stretches what the shape spans along the axis (the module's faces, or
    // the band's section) to itself.
    const double along =
        grid.farthestAlong * (widthMillimetres / parts::AxialSpanOf(settings.type));
    if (!(along < kFloatOverflow)) {
      return "the grid does not fit single-precision floats: its farthest point lies " +
             ShortNumber(along) + " mm along the axis, and floats end near 3.4e+38: the width of " +
             ShortNumber(widthMillimetres) + " mm is too large";
    }
  }
  const double farthest = (widthMillimetres > 0 ? grid.farthestAcross : grid.farthest) * factor;
  if (farthest < kFloatOverflow) return std::nullopt;
  return "the grid does not fit single-precision floats: its farthest point lies " +
         ShortNumber(farthest) + " mm out, and floats end near 3.4e+38: " +
         (deepRoots
              ? depthBlame
              : "the tip radius of " + ShortNumber(tipRadiusMillimetres) + " mm is too large");
}

std::optional<std::string> EmptySurfaceReason(const ModuleSettings& settings,
                                              const SurfaceSummary& surface) {
  if (surface.triangles > 0) return std::nullopt;
  const GridShape shape = ShapeOfGrid(settings);
  std::vector<std::string> reasons;
  if (settings.count <= 0) {
    reasons.push_back("Count " + std::to_string(settings.count) +
                      " makes no teeth (Count must be 1 or more)");
  } else if (shape.rowsPerTurn <= 0) {
    reasons.push_back("Count " + std::to_string(settings.count) + " makes " +
                      std::to_string(kRowsPerTooth) + " x Count wrap to " +
                      std::to_string(shape.rowsPerTurn) + " rows per turn (at most " +
                      Teeth(shape.closingTeeth) + " close the wheel)");
  }
  if (settings.type > kLastProfileType) {
    reasons.push_back("Type " + std::to_string(settings.type) +
                      " is no profile (the Types are 0 to 7)");
  }
  if (reasons.empty()) return "the surface is empty";
  return "the surface is empty: " + Join(reasons, "; ");
}

std::optional<std::string> OpenSurfaceAdvice(const ModuleSettings& settings,
                                             const SurfaceSummary& surface) {
  if (surface.closed || surface.triangles == 0) return std::nullopt;
  const GridShape shape = ShapeOfGrid(settings);
  // Every cause that applies, so that curing one does not reveal the next.
  std::vector<std::string> causes;
  if (shape.rowsPerTurn > shape.computedRows - 1) causes.push_back(TooManyTeeth(settings, shape));
  if (settings.type != kToothedWire && RootRadius(settings.depth) <= 0) {
    causes.push_back("Depth " + NumberText(settings.depth) +
                     " puts the tooth roots on the axis, where the surface pinches: " +
                     "a Depth below " + NumberText(kAxisDepth));
  }
  if (shape.rowsPerTurn == 2 * kRowsPerTooth) {
    const bool facetedBore =
        settings.type >= kFirstRingType && settings.type <= kLastRingType && !settings.bigHole;
    causes.push_back(std::string("with 2 teeth the surface folds onto itself: ") +
                     (facetedBore ? "BigHole=1, or at least 3 teeth" : "at least 3 teeth"));
  }
  if (causes.empty()) {
    return "the surface is open: " + std::to_string(surface.boundaryEdges) +
           " edges belong to one face and " + std::to_string(surface.badEdges) +
           " to more than two";
  }
  return "the wheel is open: " + Join(causes, "; ");
}

std::optional<std::string> SurfaceAdvice(const ModuleSettings& settings,
                                         const SurfaceSummary& surface) {
  if (surface.triangles == 0) return EmptySurfaceReason(settings, surface);
  return OpenSurfaceAdvice(settings, surface);
}

std::optional<std::string> OutlineProblem(const ModuleSettings& settings, bool open, bool empty) {
  if (empty) return "no outline: the surface has no loop to cut";
  if (!open) return std::nullopt;
  const GridShape shape = ShapeOfGrid(settings);
  if (shape.rowsPerTurn > shape.computedRows - 1) {
    return "no outline of an open wheel: " + TooManyTeeth(settings, shape);
  }
  return std::string("no outline of an open wheel: its rows do not come back to the first");
}

std::optional<std::string> OutlineWarning(const ModuleSettings& settings,
                                          double tipRadiusMillimetres, double widthMillimetres) {
  const std::string section = ", so a flat part cut from it is only a section of that wheel";
  switch (settings.type) {
    case kHelicalDisc:
    case kHelicalRing:
      return "the outline is the helical " + std::string(IsRing(settings) ? "ring" : "disc") +
             "'s top face: its teeth turn by one tooth from the bottom face to the top" + section;
    case kHerringboneDisc:
    case kHerringboneRing:
      return "the outline is the herringbone " + std::string(IsRing(settings) ? "ring" : "disc") +
             "'s top face: the middle of its rim is shifted by half a tooth" + section;
    case kToothedBand:
      return "the outline is the toothed band seen along its axis, its outer and inner "
             "edges: a flat part cut from it is the band only from a sheet as thick as the "
             "band's section, " +
             ShortNumber(widthMillimetres > 0 ? widthMillimetres
                                              : kBandSection / kTipRadius * tipRadiusMillimetres) +
             " mm";
    case kToothedWire:
      return std::string(
          "the outline is the toothed wire seen along its axis, its outermost and innermost "
          "edges: the wire is round, so a flat part cut from it is only its silhouette");
    default:
      return std::nullopt;
  }
}

std::string SelfIntersectionWarning(const ModuleSettings& settings, int64_t facePairs) {
  std::string text = "the surface intersects itself: " + std::to_string(facePairs) +
                     (facePairs == 1 ? " pair" : " pairs") +
                     " of faces cross, which slicers may reject or fill wrongly";
  if (settings.depth < 0) {
    text += "; a negative Depth puts the tooth roots outside the tips: Depth 0 or more";
  } else if (ShapeOfGrid(settings).rowsPerTurn <= 2 * kRowsPerTooth) {
    text += "; with so few teeth the turned faces cross: at least 3 teeth";
  }
  return text;
}

}  // namespace torvik::facts
