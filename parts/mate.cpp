// SPDX-License-Identifier: MIT
#include "parts/mate.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "facts/depth_text.h"
#include "facts/shape_names.h"
#include "facts/surface_facts.h"
#include "settings/decimal_conversion.h"

namespace torvik::parts {
namespace {

constexpr int32_t kHelicalDisc = 1;
constexpr int32_t kHerringboneDisc = 2;
constexpr int32_t kHelicalRing = 4;
constexpr int32_t kHerringboneRing = 5;
constexpr int32_t kFirstRingType = 3;
constexpr int32_t kLastWheelType = 5;
// A ring of this many teeth with its faceted bore (BigHole=0) folds onto itself: the
// module's surface of it is open.
constexpr int64_t kFoldingTeeth = 2;
// The significant digits the mate's Depth keeps: PlanMate rounds to them, and its
// settings file and every host's report write them.
constexpr int kMateDepthDigits = 12;

std::string Teeth(int32_t count) {
  return std::to_string(count) + (count == 1 ? " tooth" : " teeth");
}

std::string GridText(const WheelSettings& settings, const facts::GridShape& shape) {
  return "the " + std::to_string(shape.rowCount) + "-row grid" +
         (settings.crystal ? " with Crystal" : "") + " closes at most " + Teeth(shape.closingTeeth);
}

// "Type 6 (toothed band)": the shape's name as it stands inside a sentence.
std::string TypeName(int32_t type) {
  const std::string_view name = facts::ShapeName(type);
  return "Type " + std::to_string(type) + " (" +
         (name.empty() ? std::string("no profile") : std::string(name)) + ")";
}

bool FoldsOpen(const WheelSettings& settings, int64_t count) {
  return count == kFoldingTeeth && settings.type >= kFirstRingType &&
         settings.type <= kLastWheelType && !settings.bigHole;
}

std::string FoldText() {
  return "with " + std::to_string(kFoldingTeeth) +
         " teeth the surface folds onto itself: BigHole=1, or at least " +
         std::to_string(kFoldingTeeth + 1) + " teeth";
}

bool PositiveFinite(double value) { return std::isfinite(value) && value > 0; }

// The sizes a pair may have: what a file's floats hold as normal numbers. Beyond them no
// host can write the pair, and the search's ratios of sizes (a flank's slant across the
// height, the twist per millimetre of a face width of 1e-308 or 1e300) leave a double's
// range, so that a bound it rests on would be lost.
constexpr double kLeastSize = std::numeric_limits<float>::min();
constexpr double kMostSize = std::numeric_limits<float>::max();

bool SizeInRange(double size) { return size >= kLeastSize && size <= kMostSize; }

// A size for a message, to three significant digits: "3.97e-301", "47.7".
std::string ShortSize(double value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 3);
  return std::string(text, end.ptr);
}

double RootRadius(double depth) { return kModuleTipRadius - depth / kDepthUnits; }

// Mid-depth radius over depth, which the two wheels of a pair share per tooth.
double PitchRadiusPerDepth(const WheelSettings& settings) {
  return (kModuleTipRadius - settings.depth / (2 * kDepthUnits)) / (settings.depth / kDepthUnits);
}

}  // namespace

Twist TwistOf(int32_t type) {
  if (type == kHelicalDisc || type == kHelicalRing) return Twist::kHelical;
  if (type == kHerringboneDisc || type == kHerringboneRing) return Twist::kHerringbone;
  return Twist::kStraight;
}

std::optional<std::string> MateRefusal(const WheelSettings& first, int64_t mateCount) {
  if (first.type > kLastWheelType) {
    return TypeName(first.type) + " has no wheel to mate: a mate needs Type 0 to 5";
  }
  if (mateCount < 1) {
    return "a mate of " + std::to_string(mateCount) +
           " teeth has none: its count must be 1 or more";
  }
  const facts::GridShape firstShape = facts::ShapeOfGrid(first);
  if (!firstShape.closes) {
    return "the wheel of Count " + std::to_string(first.count) +
           " does not close, and a mate needs a closed wheel: " + GridText(first, firstShape);
  }
  if (mateCount > firstShape.closingTeeth) {
    return "a mate of " + std::to_string(mateCount) +
           " teeth does not close: " + GridText(first, firstShape);
  }
  if (FoldsOpen(first, first.count)) {
    return "the wheel of Count " + std::to_string(first.count) +
           " is open, and a mate needs a closed wheel: " + FoldText();
  }
  if (FoldsOpen(first, mateCount)) {
    return "the mate of " + std::to_string(mateCount) + " teeth is open: " + FoldText();
  }
  if (!(first.depth > 0) || !(RootRadius(first.depth) > 0)) {
    return "Depth " + facts::NumberText(first.depth) +
           " makes no teeth to mesh: a Depth above 0 and below " +
           facts::NumberText(kModuleTipRadius * kDepthUnits);
  }
  // The mate's pitch radius is the first's times mateCount / count; its roots lie
  // half a depth inside it.
  const double perDepth = PitchRadiusPerDepth(first) * static_cast<double>(mateCount) / first.count;
  if (!(perDepth > 0.5)) {
    const auto fewest =
        static_cast<int32_t>(std::floor(0.5 * first.count / PitchRadiusPerDepth(first))) + 1;
    return "a mate of " + Teeth(static_cast<int32_t>(mateCount)) +
           " would have its roots on its axis at Depth " + facts::NumberText(first.depth) +
           ": at least " + Teeth(fewest);
  }
  return std::nullopt;
}

MatePlan PlanMate(const WheelSettings& first, const WheelScale& firstScale, int32_t mateCount) {
  MatePlan plan;
  plan.settings = first;
  plan.settings.count = mateCount;
  // Wheels side by side turn opposite ways, so twisted teeth mesh only with the other hand;
  // straight teeth have none.
  plan.mirrored = TwistOf(first.type) != Twist::kStraight;
  plan.ratio = static_cast<double>(first.count) / mateCount;
  plan.depth = first.depth / kDepthUnits * firstScale.radial;
  plan.firstTip = kModuleTipRadius * firstScale.radial;
  plan.firstPitchRadius = plan.firstTip - plan.depth / 2;
  // Pitch radii go as the tooth counts: 30 mm at 20 teeth gives 15 mm for a mate of 10. This first
  // value only serves to find the Depth.
  plan.matePitchRadius = plan.firstPitchRadius * mateCount / first.count;
  // Tips at the pitch radius plus half a depth: that many millimetres per unit.
  const double radial = (plan.matePitchRadius + plan.depth / 2) / kModuleTipRadius;
  const std::string text = DepthText(plan.depth / radial * kDepthUnits);
  // Digits and an exponent, as the decimal rule reads them (the seam: not every build's
  // C++ library converts a double from text).
  ScientificToDouble(text.data(), text.data() + text.size(), plan.settings.depth);
  // The Depth as the module reads it sets the scale: the teeth are the first's depth.
  plan.scale = {plan.depth / (plan.settings.depth / kDepthUnits), firstScale.axial};
  // Both radii are taken again from the final scale, because rounding the Depth shifts it slightly
  // and they must match the wheel those settings make.
  plan.mateTip = kModuleTipRadius * plan.scale.radial;
  plan.matePitchRadius = plan.mateTip - plan.depth / 2;
  return plan;
}

std::optional<std::string> PlanProblem(const MatePlan& plan) {
  const double sizes[] = {plan.scale.radial,
                          plan.scale.axial,
                          plan.ratio,
                          plan.depth,
                          plan.firstTip,
                          plan.mateTip,
                          plan.firstPitchRadius,
                          plan.matePitchRadius,
                          plan.settings.depth};
  for (const double size : sizes) {
    if (!PositiveFinite(size)) {
      // A depth of 0 leaves the mate's scale, and its tips, undefined: the depth says why.
      return "the mate of " + Teeth(plan.settings.count) +
             " has no sizes a double can hold at this scale: a tooth depth of " +
             ShortSize(plan.depth) + " mm" +
             (PositiveFinite(plan.depth) ? ", a tip radius of " + ShortSize(plan.mateTip) + " mm"
                                         : std::string());
    }
  }
  const double width = plan.scale.axial * kModuleWidth;
  if (!SizeInRange(plan.firstTip) || !SizeInRange(plan.mateTip) || !SizeInRange(plan.depth) ||
      !SizeInRange(width)) {
    return "the mate of " + Teeth(plan.settings.count) +
           " has sizes a file's floats cannot hold: tip radii of " + ShortSize(plan.firstTip) +
           " and " + ShortSize(plan.mateTip) + " mm, a tooth depth of " + ShortSize(plan.depth) +
           " mm, a face width of " + ShortSize(width) + " mm (floats hold " +
           ShortSize(kLeastSize) + " to " + ShortSize(kMostSize) + ")";
  }
  return std::nullopt;
}

std::string DepthText(double depth) { return facts::DepthText(depth, kMateDepthDigits); }

}  // namespace torvik::parts
