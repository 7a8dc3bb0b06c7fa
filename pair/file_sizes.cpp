// SPDX-License-Identifier: MIT
#include "pair/file_sizes.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "mesh/file_floats.h"
#include "sizes/wheel_sizes.h"

namespace torvik::pair {
namespace {

using mesh::kFloatOverflow;
// Below this every coordinate of a part rounds to zero: the smallest float is 2^-149.
const double kBelowFloats = std::ldexp(1.0, -151);
// Halvings of the last step from a size kept to one lost: the edge within a part in a
// million of the size.
constexpr int kNarrowings = 20;
constexpr int kShownDigits = 3;

// Which of the two sizes a range is of.
enum class Size { kTipRadius, kWidth };

mesh::FileFloats Worst(const SizedSolids& solids, double radialFactor, double axialFactor) {
  for (const mesh::Mesh* m : solids.meshes) {
    const mesh::FileFloats kept = mesh::CheckFileFloats(*m, radialFactor, axialFactor);
    if (kept != mesh::FileFloats::kKept) return kept;
  }
  return mesh::FileFloats::kKept;
}

// The largest magnitude of a coordinate across the axis and along it, in the meshes'
// own units.
void Extents(const SizedSolids& solids, double& across, double& along) {
  across = 0;
  along = 0;
  for (const mesh::Mesh* m : solids.meshes) {
    for (const mesh::Vertex& v : m->vertices) {
      across = std::max({across, std::fabs(v.x), std::fabs(v.y)});
      along = std::max(along, std::fabs(v.z));
    }
  }
}

// The solids checked with the factor of `size` at 2^exponent, the other held; without
// a width the axis follows the tip radius.
mesh::FileFloats WorstAt(const SizedSolids& solids, Size size, double exponent) {
  const double factor = std::exp2(exponent);
  if (size == Size::kWidth) return Worst(solids, solids.radialFactor, factor);
  const double axial =
      solids.width > 0 ? solids.axialFactor : factor * (solids.axialFactor / solids.radialFactor);
  return Worst(solids, factor, axial);
}

// `value` to kShownDigits significant digits, the nearest.
std::string Nearest(double value) {
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, kShownDigits);
  return std::string(text, result.ptr);
}

// `value` to kShownDigits significant digits, rounded into the range whose edge it is.
std::string Shown(double value, bool up) {
  if (!(value > 0) || !std::isfinite(value)) return "0";
  const double power = std::pow(10.0, std::floor(std::log10(value)) - (kShownDigits - 1));
  const double digits = up ? std::ceil(value / power) : std::floor(value / power);
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, digits * power,
                                    std::chars_format::general, kShownDigits);
  return std::string(text, result.ptr);
}

std::string Fault(mesh::FileFloats kept) {
  switch (kept) {
    case mesh::FileFloats::kBeyondRange:
      return "a coordinate would pass the float range (about 3.4e+38)";
    case mesh::FileFloats::kMerged:
      return "two of its vertices would fall on one point";
    case mesh::FileFloats::kSubnormal:
      return "a coordinate would fall below the normal floats (about 1.2e-38), whose "
             "precision shrinks with their size";
    default:
      return "a triangle's corners would fall on one line or turn it inside out";
  }
}

}  // namespace

std::optional<std::string> FileSizeProblem(const SizedSolids& solids, SizeNames names) {
  const mesh::FileFloats kept = Worst(solids, solids.radialFactor, solids.axialFactor);
  if (kept == mesh::FileFloats::kKept) return std::nullopt;
  // The size to blame: the width when the axis alone, held to the radius's scale,
  // would keep the solid; the tip radius otherwise.
  const Size size =
      solids.width > 0 && Worst(solids, solids.radialFactor, solids.proportionalAxialFactor) ==
                              mesh::FileFloats::kKept
          ? Size::kWidth
          : Size::kTipRadius;
  double across = 0;
  double along = 0;
  Extents(solids, across, along);
  const bool width = size == Size::kWidth;
  const double extent = width ? along : (solids.width > 0 ? across : std::max(across, along));
  const double current = width ? solids.width : solids.tipRadius;
  const double currentExponent = std::log2(width ? solids.axialFactor : solids.radialFactor);
  const std::string head = "the " + std::string(width ? "width" : "tip radius") + " of " +
                           Nearest(current) + " mm is too " +
                           (kept == mesh::FileFloats::kBeyondRange ? "large" : "small") +
                           " for a file's floats to keep the solid: " + Fault(kept);
  if (!(extent > 0)) return head;
  // From just inside the float range down, a halving at a time.
  const double highest = std::log2(kFloatOverflow / extent * (1 - 1e-9));
  if (WorstAt(solids, size, highest) != mesh::FileFloats::kKept) return head + ", at any size";
  const double lowest = std::log2(kBelowFloats / extent);
  double keeping = highest;
  while (keeping - 1 > lowest && WorstAt(solids, size, keeping - 1) == mesh::FileFloats::kKept) {
    keeping -= 1;
  }
  double losing = keeping - 1;
  for (int k = 0; k < kNarrowings; ++k) {
    const double middle = (losing + keeping) / 2;
    (WorstAt(solids, size, middle) == mesh::FileFloats::kKept ? keeping : losing) = middle;
  }
  const std::string_view option = width ? names.width : names.tipRadius;
  // Sizes as exponents until the end: a width of 1e-308 is a long way from the largest.
  const double currentLog = std::log2(current);
  return head + "; use a " + std::string(option) + " from " +
         Shown(std::exp2(currentLog + keeping - currentExponent), true) + " to " +
         Shown(std::exp2(currentLog + highest - currentExponent), false) + " mm";
}

}  // namespace torvik::pair
