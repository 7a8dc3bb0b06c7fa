// SPDX-License-Identifier: MIT
// A run's second wheel (--mate): the settings the module gets for it, where the two
// stand, the bytes of each file of the pair and what --info says about it.
#pragma once

#include <optional>
#include <string>

#include "facts/setting_keys.h"
#include "mesh/bore.h"
#include "mesh/export_mesh.h"
#include "mesh/grid.h"
#include "mesh/mesh.h"
#include "mesh/outline.h"
#include "mesh/outline_files.h"
#include "mesh/output_format.h"
#include "pair/file_sizes.h"
#include "parts/mate.h"
#include "parts/meshing.h"
#include "parts/placement.h"
#include "sizes/wheel_sizes.h"

namespace torvik::pair {

// How long the first wheel's one turn takes: in the GLB's animation and on the page.
inline constexpr double kTurnSeconds = 12.0;

struct Pair {
  facts::ModuleSettings firstSettings;
  parts::WheelScale firstScale;
  parts::MatePlan plan;
  mesh::Mesh firstMesh;  // the module's units
  mesh::Mesh mateMesh;
  parts::Meshing meshing;
  parts::Fit fit;  // --clearance and --backlash: none by default
};

// The mate's settings as the module's file holds them: every key, so that nothing is
// left to what the module keeps from the first wheel's call.
facts::SettingValues MateSettingValues(const parts::MatePlan& plan);

// Where the mate stands and how it turns, found and proven (parts::FindMeshing).
parts::Meshing MeshPair(const Pair& pair);

// Meshes the mate's grid (`mateGrid`, the module's for plan.settings) beside the first
// wheel's mesh and finds where it stands, into `pair`: why the pair cannot be made, or
// nothing: a plan of no usable sizes, a grid no file can hold, an open mesh, a place
// that cannot be proven clear, or a mate that never engages (parts::kNeverEngages, the
// parts library's words too). The command line and the page both ask this, so that
// they refuse alike; a pair whose files' floats cannot hold both wheels where they
// mesh is refused too, naming the size to change as `names` spell it (PairFileProblem).
std::optional<std::string> MateProblem(Pair& pair, const mesh::Mesh& firstMesh,
                                       const mesh::Grid& mateGrid,
                                       SizeNames names = kCommandLineSizes);

// The mate's mesh with `bore` through it, once the mate is placed (the proof meets the
// teeth alone): why it cannot be, or nothing. `mateGrid` is the module's for it.
std::optional<std::string> BoreMate(Pair& pair, const mesh::Grid& mateGrid,
                                    const mesh::BoreShape& bore);

// The two in millimetres as the files hold them: the first at rest about the Z axis,
// the mate turned to its phase with its axis at the centre distance on X, or with
// `printLayout` beside the first with a gap of a tenth of its tip radius.
struct PlacedPair {
  mesh::Mesh first;
  mesh::Mesh mate;
};

PlacedPair PlacePair(const Pair& pair, bool printLayout);

// Why no file can hold the two as PlacePair places them, each wheel checked on its own
// (FileSizeProblem), or nothing. PairFileBytes takes a pair that passes this.
std::optional<std::string> PairFileProblem(const Pair& pair, bool printLayout, SizeNames names);

// Where the two stand, as PlacePair places them.
parts::Placement FirstPlacement(const Pair& pair);
parts::Placement MatePlacement(const Pair& pair, bool printLayout);

// The pair's outlines (the module's, each wheel's) placed as PlacePair places their
// meshes, in one drawing: the mate's ids and layers are named "mate".
mesh::OutlineDrawing PairOutlineDrawing(const Pair& pair, const mesh::Outline& first,
                                        const mesh::Outline& mate, bool printLayout, bool annotate);

// The bytes of a file of the pair: STL and PLY both solids in one mesh, OBJ and 3MF
// one object each, GLB one node each and an animation in which the first turns once
// and the mate the other way by the ratio (always meshed, whatever the layout).
std::string PairFileBytes(mesh::MeshFormat format, const Pair& pair, const PlacedPair& placed,
                          mesh::UpAxis up, const std::string& comment);

// One line on the pair for a run without --info.
std::string PairLine(const Pair& pair);

// --info's lines on the mate and the pair.
std::string PairInfo(const Pair& pair, const mesh::MeshMeasures& mateMeasures);

// --info's lines on the pair laid out for a printer (--mate-layout print): each
// wheel's centre and bounds in mm as the files lay them out (X and Y across the bed,
// Z along the axes), and the bounds of both, so that a maker sees whether the pair
// fits a bed.
std::string PlateInfo(const Pair& pair);

}  // namespace torvik::pair
