// SPDX-License-Identifier: MIT
// Which of a host's options act in a given command, and what a host says of one that
// does nothing there or is given twice: one rule and one text for the command line
// and the package, so that both warn alike.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace torvik::facts {

// What a command makes, as far as an option can act on it: one bit each.
enum CommandUse : uint32_t {
  kUpFile = 1u << 0,       // an .stl, .obj or .ply output: the formats that follow --up
  kGlbFile = 1u << 1,      // a .glb output
  kThreeMfFile = 1u << 2,  // a .3mf output
  kOutlineFile = 1u << 3,  // an .svg or .dxf output
  kPreview = 1u << 4,      // --preview
  kInfo = 1u << 5,         // --info
  kMate = 1u << 6,         // --mate
  kSettings = 1u << 7,     // a settings file or a --set
  kWidth = 1u << 8,        // --width
};
inline constexpr uint32_t kEveryCommandUse = (1u << 9) - 1;

// An option that does nothing in some commands. `acts` is true of every command in
// which it changes something that is written or printed; `needs` says what that takes,
// after "it acts only with ".
struct OptionRule {
  std::string_view option;   // the command line's spelling: "--annotate"
  std::string_view keyword;  // the package's keyword: "annotate"; empty where it has none
  std::string_view needs;    // "an .svg or .dxf output"
  bool (*acts)(uint32_t uses);
};

// Every option that can do nothing, in the order of the help text. An option that acts
// in every command has no rule.
std::span<const OptionRule> OptionRules();

// The rule of an option by either spelling ("--up" or "up"), or nullptr.
const OptionRule* FindOptionRule(std::string_view name);

// Why the option `spelled` (as the host names it: "--annotate", "annotate") does
// nothing in a command of `uses`, or nothing when it acts or has no rule:
//   --annotate does nothing here: it acts only with an .svg or .dxf output
std::optional<std::string> InapplicableWarning(std::string_view spelled, uint32_t uses);

// What a host says of an option given more than once: `times` times, the last with
// the value `last` (empty for an option without a value):
//   --mate is given 2 times: the last, 16, is used
//   --info is given 2 times: once does the same
std::string RepeatedWarning(std::string_view spelled, int64_t times, std::string_view last);

}  // namespace torvik::facts
