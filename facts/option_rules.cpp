// SPDX-License-Identifier: MIT
#include "facts/option_rules.h"

namespace torvik::facts {
namespace {

// What each option acts on. A new option that can do nothing joins kRules with one
// line, naming one of these or a new one beside them.
bool ActsWithOutline(uint32_t uses) { return (uses & kOutlineFile) != 0; }
bool ActsWithPreview(uint32_t uses) { return (uses & kPreview) != 0; }
bool ActsWithSettings(uint32_t uses) { return (uses & kSettings) != 0; }
// --info reports the bounding box in the axes --up gives.
bool ActsOnUpAxis(uint32_t uses) { return (uses & (kUpFile | kInfo)) != 0; }
// A width stretches the solid along its axis; an outline is flat.
bool ActsOnSolid(uint32_t uses) {
  return (uses & (kUpFile | kGlbFile | kThreeMfFile | kPreview | kInfo)) != 0;
}
// A preview is fitted to its picture: the tip radius shows only against a width.
bool ActsOnSize(uint32_t uses) {
  return (uses & (kUpFile | kGlbFile | kThreeMfFile | kOutlineFile | kInfo)) != 0 ||
         (uses & (kPreview | kWidth)) == (kPreview | kWidth);
}
// A fit is between two wheels.
bool ActsWithMate(uint32_t uses) { return (uses & kMate) != 0; }
// A .glb always shows the pair meshed, turning.
bool ActsOnLayout(uint32_t uses) {
  return (uses & kMate) != 0 && (uses & (kUpFile | kThreeMfFile | kOutlineFile | kPreview)) != 0;
}

constexpr OptionRule kRules[] = {
    {"--scale", "scale", "a mesh or outline output, --info, or --preview with --width", ActsOnSize},
    {"--width", "width", "an .stl, .obj, .ply, .glb or .3mf output, --preview or --info",
     ActsOnSolid},
    {"--mate-layout", "", "--mate and an .stl, .obj, .ply, .3mf, .svg or .dxf output or --preview",
     ActsOnLayout},
    {"--up", "up", "an .stl, .obj or .ply output or --info", ActsOnUpAxis},
    {"--annotate", "annotate", "an .svg or .dxf output", ActsWithOutline},
    {"--kerf", "kerf", "an .svg or .dxf output", ActsWithOutline},
    {"--size", "", "--preview", ActsWithPreview},
    {"--strict", "", "a settings file or --set", ActsWithSettings},
    {"--clearance", "", "--mate", ActsWithMate},
    {"--backlash", "", "--mate", ActsWithMate},
    {"--mate-bore", "", "--mate", ActsWithMate},
};

}  // namespace

std::span<const OptionRule> OptionRules() { return kRules; }

const OptionRule* FindOptionRule(std::string_view name) {
  for (const OptionRule& rule : kRules) {
    if (name == rule.option || (!rule.keyword.empty() && name == rule.keyword)) return &rule;
  }
  return nullptr;
}

std::optional<std::string> InapplicableWarning(std::string_view spelled, uint32_t uses) {
  const OptionRule* rule = FindOptionRule(spelled);
  if (rule == nullptr || rule->acts(uses)) return std::nullopt;
  return std::string(spelled) + " does nothing here: it acts only with " + std::string(rule->needs);
}

std::string RepeatedWarning(std::string_view spelled, int64_t times, std::string_view last) {
  const std::string head = std::string(spelled) + " is given " + std::to_string(times) + " times";
  if (last.empty()) return head + ": once does the same";
  return head + ": the last, " + std::string(last) + ", is used";
}

}  // namespace torvik::facts
