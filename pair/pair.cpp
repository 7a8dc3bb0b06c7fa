// SPDX-License-Identifier: MIT
#include "pair/pair.h"

#include <algorithm>
#include <numbers>

#include "facts/surface_facts.h"
#include "mesh/mesh.h"
#include "pair/info_lines.h"
#include "parts/fit.h"
#include "parts/placement.h"

namespace torvik::pair {
namespace {

// Takes a second wheel from its plan and grid to a proven place beside the first, then gives the
// two as placed meshes, outlines, file bytes and text. MateProblem fills in the Pair's meshes and
// its meshing, which the later functions read, so it has to succeed before they are called.
// BoreMate may then swap the mate's mesh without the meshing being found again. The meshes in a
// Pair stay in the module's units, and the placements carry the scale that makes them millimetres.
constexpr double kPrintGapShare = 0.1;  // of the first's tip radius

// The offset is 0, so the mate's axis stays on the origin. The GLB needs it so: the mate's node
// turns about its own axis, and the centre distance is handed over separately.
mesh::Mesh MateAboutItsAxis(const Pair& pair, double turn) {
  return parts::PlacedMesh(pair.mateMesh, {pair.plan.scale, pair.plan.mirrored, turn, 0});
}

// "x -20.000 to 20.000, y ..., z ...".
std::string BoundsText(const mesh::Bounds& b) {
  return "x " + Fixed(b.low.x, 3) + " to " + Fixed(b.high.x, 3) + ", y " + Fixed(b.low.y, 3) +
         " to " + Fixed(b.high.y, 3) + ", z " + Fixed(b.low.z, 3) + " to " + Fixed(b.high.z, 3);
}

// The fit's lines, with --clearance or --backlash: what was asked and found, and how
// far the mate stands out for it.
std::string FitInfo(const Pair& pair) {
  const parts::Meshing& m = pair.meshing;
  // Without a fit the text is empty, so PairInfo can append it unconditionally.
  if (!parts::Asked(pair.fit)) return "";
  std::string text = "backlash  " + Fixed(m.backlash, 3) +
                     " mm found at the tightest pose: the wheel's play from flank to flank on "
                     "its pitch circle of radius " +
                     Fixed(pair.plan.firstPitchRadius, 3) + " mm, the mate held still\n";
  // Growth is the part of the centre distance that the fit added, so taking it away gives the
  // distance without one: 40.200 mm with a growth of 0.200 mm shows 40.000 mm.
  text += "fit       clearance " + Fixed(pair.fit.clearance, 4) + " mm and backlash " +
          Fixed(pair.fit.backlash, 4) + " mm asked, proven at every pose; the centre distance " +
          Fixed(m.growth, 3) + " mm farther out than with neither (" +
          Fixed(m.centreDistance - m.growth, 3) + " mm)";
  // FitLooseness returns a reason only when the fit is not tight. Nothing here means the result
  // lies within the tolerance, and the line says that instead.
  const auto loose = parts::FitLooseness(pair.fit, m);
  text += loose ? "; " + *loose
                : "; the tight one within " + std::string(parts::kFitToleranceText) + " of it";
  return text + "\n";
}

// Both factors are 1 because the placement has already scaled the mesh; any other factor would
// scale it twice.
mesh::ExportMesh InMillimetres(const mesh::Mesh& mesh, mesh::UpAxis up = mesh::UpAxis::kZ) {
  return mesh::ScaledExportMesh(mesh, 1, 1, up);
}

}  // namespace

// The values are matched by position, so their order has to stay that of facts::SettingValues. The
// two switches are written as "1" and "0".
facts::SettingValues MateSettingValues(const parts::MatePlan& plan) {
  const facts::ModuleSettings& s = plan.settings;
  return {std::to_string(s.aspectRate),
          std::to_string(s.type),
          std::to_string(s.count),
          parts::DepthText(s.depth),
          std::string(s.crystal ? "1" : "0"),
          std::string(s.bigHole ? "1" : "0")};
}

// Reads both meshes out of `pair`, so they must be stored there first, unbored and in the module's
// units.
parts::Meshing MeshPair(const Pair& pair) {
  return parts::MeshPair(pair.firstSettings, pair.firstScale, pair.plan, pair.firstMesh,
                         pair.mateMesh, pair.fit);
}

// The checks run from the plan to the grid, the meshes, the meshing and the files, and the first
// to fail gives the message. `pair` is written from the mesh step on, so a refusal after that
// leaves it partly filled and it should not be used.
std::optional<std::string> MateProblem(Pair& pair, const mesh::Mesh& firstMesh,
                                       const mesh::Grid& mateGrid, SizeNames names) {
  const std::string teeth = std::to_string(pair.plan.settings.count) + " teeth";
  if (const auto problem = parts::PlanProblem(pair.plan)) return *problem;
  facts::GridSummary summary;
  // GridProblem judges the summary and not the points, so every point has to be added before it is
  // asked.
  for (const mesh::GridPoint& p : mateGrid.points) facts::AddPoint(summary, p.x, p.y, p.z);
  if (facts::GridProblem(pair.plan.settings, summary, pair.plan.mateTip)) {
    return "the mate of " + teeth + " is no grid a file can hold";
  }
  // MeshPair takes both meshes from `pair`, so they are stored before the meshing is looked for.
  pair.firstMesh = firstMesh;
  pair.mateMesh = mesh::GridToMesh(mateGrid);
  const mesh::MeshMeasures measures = mesh::Measure(pair.mateMesh);
  if (!measures.closed) {
    const facts::SurfaceSummary surface{static_cast<int64_t>(pair.mateMesh.triangles.size()),
                                        measures.closed, measures.boundaryEdges, measures.badEdges};
    const auto advice = facts::OpenSurfaceAdvice(pair.plan.settings, surface);
    return "the mate of " + teeth + " is open" + (advice ? " (" + *advice + ")" : "");
  }
  // The wheel is checked after the mate, so when both are open the message is about the mate.
  if (!mesh::Measure(firstMesh).closed) return "the wheel is open, and a mate needs a closed one";
  pair.meshing = MeshPair(pair);
  // Asked before the general proof check, so that a fit out of reach gets the message naming the
  // largest value that works.
  if (const auto refusal = parts::FitRefusal(pair.fit, pair.meshing)) return *refusal;
  if (!pair.meshing.proven) {
    return "the mate of " + teeth + " could not be proven to clear the wheel";
  }
  if (!parts::Engages(pair.meshing, pair.plan.depth)) return std::string(parts::kNeverEngages);
  // The .glb shows the two meshed whatever the layout, so every pair's files hold them so.
  return PairFileProblem(pair, false, names);
}

std::optional<std::string> BoreMate(Pair& pair, const mesh::Grid& mateGrid,
                                    const mesh::BoreShape& bore) {
  std::string error;
  std::optional<mesh::Mesh> bored = mesh::BoredWheel(
      pair.plan.settings.type, mateGrid, pair.mateMesh, bore, pair.plan.scale.radial, error);
  if (!bored) return error;
  // The bored mesh replaces the old one only on success. The meshing is left as it was found for
  // the unbored teeth, so the bore must come after MateProblem.
  pair.mateMesh = std::move(*bored);
  return std::nullopt;
}

parts::Placement FirstPlacement(const Pair& pair) { return {pair.firstScale, false, 0, 0}; }

parts::Placement MatePlacement(const Pair& pair, bool printLayout) {
  // With tip radii of 20 and 10 mm the print offset is 20 * 1.1 + 10 = 32 mm, which leaves 2 mm
  // between the tip circles. The meshed layout uses the proven centre distance. Both keep the same
  // phase.
  const double offset = printLayout ? pair.plan.firstTip * (1 + kPrintGapShare) + pair.plan.mateTip
                                    : pair.meshing.centreDistance;
  return {pair.plan.scale, pair.plan.mirrored, pair.meshing.phase, offset};
}

// Both meshes are new ones, so `pair` keeps its own in the module's units and can be placed again
// in the other layout.
PlacedPair PlacePair(const Pair& pair, bool printLayout) {
  PlacedPair placed;
  placed.first = parts::PlacedMesh(pair.firstMesh, FirstPlacement(pair));
  placed.mate = parts::PlacedMesh(pair.mateMesh, MatePlacement(pair, printLayout));
  return placed;
}

std::optional<std::string> PairFileProblem(const Pair& pair, bool printLayout, SizeNames names) {
  // FileSizeProblem is given pointers to these two meshes, so `placed` has to live until it
  // returns.
  const PlacedPair placed = PlacePair(pair, printLayout);
  const parts::WheelScale& scale = pair.firstScale;
  // Equal factors mean the module's proportions, which SizedSolids marks with a width of 0. For
  // radial 2 and axial 4 the width is 4 * kModuleWidth, and the proportional factor passed below
  // is 2 / 4 = 0.5, since the axis already carries the 4.
  const double width = scale.axial != scale.radial ? scale.axial * parts::kModuleWidth : 0;
  // The two are in millimetres: the module's proportions would scale their axis by
  // the radius's factor over the width's.
  const auto problem = FileSizeProblem({{&placed.first, &placed.mate},
                                        1,
                                        1,
                                        scale.radial / scale.axial,
                                        scale.radial * parts::kModuleTipRadius,
                                        width},
                                       names);
  if (!problem) return std::nullopt;
  return "the pair: " + *problem;
}

// Uses the same two placements as PlacePair, so a drawing and a mesh file of one layout agree. The
// first wheel's name is left empty and only the mate's parts are marked.
mesh::OutlineDrawing PairOutlineDrawing(const Pair& pair, const mesh::Outline& first,
                                        const mesh::Outline& mate, bool printLayout,
                                        bool annotate) {
  return {{parts::PlacedOutline(first, FirstPlacement(pair), ""),
           parts::PlacedOutline(mate, MatePlacement(pair, printLayout), "mate")},
          annotate};
}

std::string PairFileBytes(mesh::MeshFormat format, const Pair& pair, const PlacedPair& placed,
                          mesh::UpAxis up, const std::string& comment) {
  switch (format) {
    case mesh::MeshFormat::kStl:
    case mesh::MeshFormat::kPly:
      return mesh::MeshFileBytes(
          format, InMillimetres(parts::JoinedMesh(placed.first, placed.mate), up), comment);
    case mesh::MeshFormat::kObj:
      return mesh::ObjBytes({{"torvik", InMillimetres(placed.first, up)},
                             {"torvik-mate", InMillimetres(placed.mate, up)}},
                            comment);
    // `up` is not passed on here or for the GLB, so both get meshes with Z up whatever the caller
    // chose.
    case mesh::MeshFormat::kThreeMf:
      return mesh::ThreeMfBytes(
          {{"torvik", InMillimetres(placed.first)}, {"torvik-mate", InMillimetres(placed.mate)}},
          comment);
    // The mate does not come from `placed`, which may hold the print layout and has the offset
    // built into its vertices. It is placed again about its own axis, with the centre distance and
    // the negated ratio beside it, so that it turns the other way.
    case mesh::MeshFormat::kGlb:
      return mesh::GlbBytes(
          {{"torvik", InMillimetres(placed.first), 0, 1},
           {"torvik-mate", InMillimetres(MateAboutItsAxis(pair, pair.meshing.phase)),
            pair.meshing.centreDistance, -pair.meshing.ratio}},
          kTurnSeconds);
  }
  // Reached only by a value that is none of the formats above. With no default case, a compiler
  // can warn when a new format is not handled.
  return "";
}

// "proven" is written without a test, because MateProblem refuses a pair whose meshing is not
// proven. Call this only for a pair it accepted.
std::string PairLine(const Pair& pair) {
  const parts::Meshing& m = pair.meshing;
  return "mate of " + std::to_string(pair.plan.settings.count) + " teeth: centre distance " +
         Fixed(m.centreDistance, 3) + " mm, engagement " + Fixed(m.engagement * 100, 1) +
         " % of the tooth depth, clearance " + Fixed(m.clearance, 4) + " mm, proven";
}

std::string PairInfo(const Pair& pair, const mesh::MeshMeasures& mateMeasures) {
  const parts::MatePlan& plan = pair.plan;
  const parts::Meshing& m = pair.meshing;
  // The measures are in the module's units. A volume grows with the radial factor twice and the
  // axial factor once, so radial 2 and axial 3 multiply it by 12.
  const double volumeFactor = plan.scale.radial * plan.scale.radial * plan.scale.axial;
  std::string text = "mate      Count " + std::to_string(plan.settings.count) + ", Depth " +
                     DepthReading(plan.settings.depth) + ", tip radius " + Fixed(plan.mateTip, 3) +
                     " mm" + (plan.mirrored ? ", mirrored (the opposite hand)" : "") + "\n";
  text += "matemesh  " + MeshLine(pair.mateMesh, mateMeasures) + ", volume " +
          Fixed(mateMeasures.volume * volumeFactor, 3) + " mm^3\n";
  text += "ratio     " + Fixed(m.ratio, 6) + " (" + std::to_string(pair.firstSettings.count) +
          " : " + std::to_string(plan.settings.count) + " teeth; the mate turns the other way)\n";
  text += "centre    " + Fixed(m.centreDistance, 3) + " mm between the axes (pitch radii " +
          Fixed(plan.firstPitchRadius, 3) + " + " + Fixed(plan.matePitchRadius, 3) + " mm)\n";
  // The phase is held in radians: pi / 6 is shown as 30.0000 degrees.
  text += "phase     " + Fixed(m.phase * 180 / std::numbers::pi, 4) +
          " degrees: the mate's turn about its axis at rest\n";
  text += "engagement " + Fixed(m.engagement * 100, 1) + " % of the tooth depth of " +
          Fixed(plan.depth, 3) + " mm\n";
  text += "clearance " + Fixed(m.clearance, 4) + " mm, the smallest gap found; " +
          std::to_string(m.poses) + " poses per pitch at " + std::to_string(m.heights) +
          (m.heights == 1 ? " height" : " heights") + " miss at most " + Fixed(m.missedMotion, 4) +
          " mm; " + (m.proven ? "proven clear with exact predicates" : "NOT proven") + "\n";
  text += FitInfo(pair);
  return text;
}

std::string PlateInfo(const Pair& pair) {
  // Always the print layout, whatever the files use. The bounds are measured on the placed meshes,
  // so they include the scale, the phase and the offset.
  const PlacedPair placed = PlacePair(pair, true);
  const mesh::Bounds first = mesh::Measure(placed.first).bounds;
  const mesh::Bounds mate = mesh::Measure(placed.mate).bounds;
  // The box around both takes the lower of the two lows and the higher of the two highs on each
  // axis. Its differences are the sizes printed last.
  const mesh::Bounds both = {
      {std::min(first.low.x, mate.low.x), std::min(first.low.y, mate.low.y),
       std::min(first.low.z, mate.low.z)},
      {std::max(first.high.x, mate.high.x), std::max(first.high.y, mate.high.y),
       std::max(first.high.z, mate.high.z)}};
  const double mateX = MatePlacement(pair, true).offsetX;
  return "plate     the wheel's centre at (0.000, 0.000), its bounds " + BoundsText(first) +
         " mm\nplate     the mate's centre at (" + Fixed(mateX, 3) + ", 0.000), its bounds " +
         BoundsText(mate) + " mm\nplate     both within " + BoundsText(both) +
         " mm: " + Fixed(both.high.x - both.low.x, 3) + " x " + Fixed(both.high.y - both.low.y, 3) +
         " mm across the bed, " + Fixed(both.high.z - both.low.z, 3) + " mm tall\n";
}

}  // namespace torvik::pair
