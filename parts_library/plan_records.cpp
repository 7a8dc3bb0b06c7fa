// SPDX-License-Identifier: MIT
#include "parts_library/plan_records.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "facts/unicode_text.h"

namespace torvik::parts_library {
namespace {

// Compares representations, not values: 0.0 and -0.0 differ here though == calls them equal, and a
// NaN matches a NaN of the same bits.
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The same text before a NUL within the array.
template <std::size_t kSize>
bool SameText(const char (&a)[kSize], const char (&b)[kSize]) {
  const auto end = std::find(a, a + kSize, '\0');
  // An array with no NUL matches nothing. Otherwise the NUL is compared too, so "2.5" against
  // "2.50" fails at the fourth character, while bytes after the NUL don't count.
  return end != a + kSize && std::equal(a, end + 1, b);
}

bool SameSettings(const TorvikWheelSettings& a, const TorvikWheelSettings& b) {
  // The flags are compared as raw integers, so a crystal of 2 doesn't match the 1 that CSettingsOf
  // writes.
  return a.aspectRate == b.aspectRate && a.type == b.type && a.count == b.count &&
         a.crystal == b.crystal && SameBits(a.depth, b.depth) && a.bigHole == b.bigHole &&
         a.reserved == b.reserved;
}

}  // namespace

parts::WheelSettings SettingsOf(const TorvikWheelSettings& s) {
  return {s.aspectRate, s.type, s.count, s.depth, s.crystal != 0, s.bigHole != 0};
}

TorvikWheelSettings CSettingsOf(const parts::WheelSettings& s) {
  // The initialisers go by position, and the two records order crystal and depth differently. The
  // last 0 is the reserved field.
  return {s.aspectRate, s.type, s.count, s.crystal ? 1 : 0, s.depth, s.bigHole ? 1 : 0, 0};
}

TorvikMatePlan PlanRecordOf(const parts::MatePlan& p) {
  // Zeroes the reserved field, which is not set below and which SamePlan requires to be 0.
  TorvikMatePlan out{};
  out.settings = CSettingsOf(p.settings);
  out.scale = {p.scale.radial, p.scale.axial};
  out.mirrored = p.mirrored ? 1 : 0;
  out.ratio = p.ratio;
  out.depth = p.depth;
  out.firstTip = p.firstTip;
  out.mateTip = p.mateTip;
  out.firstPitchRadius = p.firstPitchRadius;
  out.matePitchRadius = p.matePitchRadius;
  facts::CopyCutUtf8(parts::DepthText(p.settings.depth), out.depthText, sizeof out.depthText);
  return out;
}

// The depth text is not read back, since PlanRecordOf derives it from the settings' depth.
parts::MatePlan PlanOf(const TorvikMatePlan& record) {
  parts::MatePlan p;
  p.settings = SettingsOf(record.settings);
  p.scale = {record.scale.radial, record.scale.axial};
  p.mirrored = record.mirrored != 0;
  p.ratio = record.ratio;
  p.depth = record.depth;
  p.firstTip = record.firstTip;
  p.mateTip = record.mateTip;
  p.firstPitchRadius = record.firstPitchRadius;
  p.matePitchRadius = record.matePitchRadius;
  return p;
}

bool SamePlan(const TorvikMatePlan& a, const TorvikMatePlan& b) {
  // Goes field by field, so struct padding can't make equal plans differ.
  return SameSettings(a.settings, b.settings) && SameBits(a.scale.radial, b.scale.radial) &&
         SameBits(a.scale.axial, b.scale.axial) && a.mirrored == b.mirrored && a.reserved == 0 &&
         b.reserved == 0 && SameBits(a.ratio, b.ratio) && SameBits(a.depth, b.depth) &&
         SameBits(a.firstTip, b.firstTip) && SameBits(a.mateTip, b.mateTip) &&
         SameBits(a.firstPitchRadius, b.firstPitchRadius) &&
         SameBits(a.matePitchRadius, b.matePitchRadius) && SameText(a.depthText, b.depthText);
}

}  // namespace torvik::parts_library
