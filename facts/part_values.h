// SPDX-License-Identifier: MIT
// How a host of ours reads the numbers of its own options, which the module never
// sees: the files' tip radius and face width in millimetres and the mate's teeth
// (torvik's --scale, --width and --mate; the page's TipRadius, Width and Mate, from
// its controls and its links). One grammar for the three, so that a text means the
// same number on the command line and in a link.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvik::facts {

// A finite number from a UTF-8 text:
//   [blanks] ( [+|-] ( digits [. [digits]] | . digits ) [(e|E) [+|-] digits]
//            | (0x|0X) hexdigits | (0o|0O) octaldigits | (0b|0B) binarydigits ) [blanks]
// the nearest double, a decimal text below the doubles' range 0. Blanks are tab, line
// tabulation, form feed, line feed, carriage return, U+FEFF and Unicode's line,
// paragraph and space separators. Nothing for a blank text, one that breaks the
// grammar or one beyond the doubles' range.
std::optional<double> ReadOptionNumber(std::string_view text);

// A positive number of millimetres (--scale, --width, TipRadius).
std::optional<double> ReadMillimetres(std::string_view text);

// A number of millimetres, 0 or more (--clearance, --backlash, the page's Clearance and
// Backlash): nothing for a negative one.
std::optional<double> ReadFitMillimetres(std::string_view text);

// A whole number of teeth (--mate), of any sign: the mate judges its range. At most
// 2^53 either way, where every whole number is still a double of its own.
std::optional<int64_t> ReadTeeth(std::string_view text);

// Why a text that is a whole number is no count of teeth for it lies beyond every
// mate's range, to follow the text ("--mate 99999999999999999999 "):
//   is too large: a mate has from 1 to 32 teeth
// Nothing for a text that ReadTeeth reads, or that is no whole number.
std::optional<std::string> TeethBeyondRange(std::string_view text);

// The page's own fields, each with the rule a notice gives for a text it does not
// read (after "not "). Width and Mate read a blank text, or 0, as none.
struct PageField {
  std::string_view key;   // "TipRadius", "Width", "Mate", "Kerf"
  std::string_view rule;  // "a positive number of millimetres"
  std::optional<double> (*read)(std::string_view text);
};

// The page's field named `name` (in any case), or nullptr.
const PageField* FindPageField(std::string_view name);

// The words the command line's messages give after "expected ".
inline constexpr std::string_view kMillimetresRule = "a positive number of millimetres";
inline constexpr std::string_view kTeethRule = "a whole number of teeth";
inline constexpr std::string_view kFitRule = "a number of millimetres, 0 or more";

}  // namespace torvik::facts
