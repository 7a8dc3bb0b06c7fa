// SPDX-License-Identifier: MIT
// A shaft bore through a disc (Types 0 to 2): what a maker writes for it, its polygon
// seen along the axis, and the disc's mesh and outline with the hole straight
// through them along the axis, also through the twisted discs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "mesh/mesh.h"
#include "mesh/outline.h"

namespace torvik::mesh {

enum class BoreKind { kRound, kFlat, kHex, kKey };

// Millimetres. `diameter` is the circle's (round, D-shaft, keyway) or the width across
// flats (hexagon); `flat` the D-shaft's width from its flat across to the circle;
// `keyWidth` and `keyDepth` the keyway's, the depth measured outwards from the circle
// at the keyway's middle.
struct BoreShape {
  BoreKind kind = BoreKind::kRound;
  double diameter = 0;
  double flat = 0;
  double keyWidth = 0;
  double keyDepth = 0;
};

// Reads a bore as a maker writes it:
//   SHAPE := SIZE | SIZE ":flat=" SIZE | "hex:" SIZE | SIZE ":key=" SIZE "x" SIZE
//   SIZE := digits [ "." [digits] ] | "." digits      (at most 15 digits, millimetres)
// words and the "x" in any case, no blanks. Nothing, with the reason in `error`, for a
// text off the grammar, a negative, zero or non-finite size, a flat that is not
// between half the diameter and the diameter, or a keyway not narrower than its circle.
std::optional<BoreShape> ParseBore(std::string_view text, std::string& error);

// The grammar's words for a message: "a diameter (5), a D-shaft (5:flat=4.5), ...".
extern const std::string_view kBoreRule;

// The bore's polygon in millimetres about the axis, counter-clockwise seen from +Z,
// as few corners as keep it true: a circle's polygon lies outside the circle, its
// edges touching it and its corners at most kBoreRoundTolerance beyond, so that a
// shaft of the bore's diameter always goes in; a flat is one straight edge, the
// keyway's sides and end are three; the D-shaft's flat and the keyway lie towards +Y.
OutlineLoop BorePolygon(const BoreShape& shape);

inline constexpr double kBoreRoundTolerance = 0.01;  // mm
inline constexpr double kBoreLeastWall = 1.0;        // mm between the bore and the root circle

// The bore's area in mm², of its polygon.
double BoreArea(const BoreShape& shape);

// Why a shape of module Type `type` takes no bore of ours, or nothing: the rings have
// the module's own (their bore of `ringBoreDiameter` mm), the band and the wire none.
std::optional<std::string> BoreTypeRefusal(int32_t type, double ringBoreDiameter);

// A length in a message: two decimals, whatever the C locale.
std::string BoreMillimetres(double millimetres);

// The disc's mesh (GridToMesh's, in the module's unit, scaled `radial` mm per unit
// across the axis) with the bore straight through along the axis: each flat end face
// becomes an annulus between its outer edge and the bore, joined to the bore's wall.
// The result is closed and crosses nowhere the disc did not; its vertices are the
// disc's that are still used, in their order, then the new ones. Nothing, with the
// reason in `error`, when the end faces do not go round the axis once (a disc whose
// rows do not close) or the bore leaves less than kBoreLeastWall to the nearest
// point of either face's edge (the root circle).
std::optional<Mesh> BoredMesh(const Mesh& disc, const BoreShape& shape, double radial,
                              std::string& error);

// The wheel of module Type `type` (its grid, and its mesh GridToMesh made) with the
// bore, or nothing with the reason in `error`: BoreTypeRefusal's, a ring's bore read
// off its grid, or BoredMesh's.
std::optional<Mesh> BoredWheel(int32_t type, const Grid& grid, const Mesh& wheel,
                               const BoreShape& shape, double radial, std::string& error);

// The outline with the bore as its inner loop (clockwise, in the module's unit).
Outline BoredOutline(Outline outline, const BoreShape& shape, double radial);

}  // namespace torvik::mesh
