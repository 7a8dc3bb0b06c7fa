// SPDX-License-Identifier: MIT
// The text side of the settings reader: UTF-16 code units go in, the value texts of
// a few bound keys in section "Setup" come out. Memory is fixed when the reading
// starts: a line of any length keeps only bounded state.
//
// The text, as the platform's initialisation-file lookup reads it:
//   text     = { line }                     lines end at LF, CR LF or CR
//   line     = blanks ( "[" any             section header when the line holds a "]"
//                     | ";" any             comment
//                     | name [ "=" value ]  key line; with no "=" the value is empty
//                     )
//   blanks   = { SP | TAB | VT | FF | SUB } trimmed around names and values
// A header's name runs from its "[" to the line's last "]"; a "[" line without "]"
// is no header and leaves the section going on. A name or a value ends at its first
// NUL: a NUL-cut text keeps the blanks before the NUL, the rest of the line up to
// the "=" (for a name) or the line end (for a value) is ignored. Names match
// case-insensitively in ASCII letters only. A value then loses one pair of matching
// surrounding quotes ("..." or '...') and keeps its first kMaxValueLength units.
// Only the first "Setup" section counts: any later header ends it, another "Setup"
// included. In it the first line of a key wins, a line without "=" too. Key lines
// before any header belong to no section.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/profile_lookup.h"

namespace torvik {

// Most keys one reading can be bound to: the module reads six. Each has a value slot of
// its own inside the reading, so that a reading allocates nothing.
inline constexpr std::size_t kMaxIniKeys = kMaxLookupKeys;
static_assert(kMaxIniKeys <= 8, "a key start holds one bit per key in a byte");

enum class IniSection : uint8_t { kBeforeSetup, kInSetup, kAfterSetup };
enum class IniHeader : uint8_t { kNone, kSetup, kOther };
enum class IniLinePart : uint8_t {
  kLineStart,    // leading blanks
  kSectionName,  // after the "[" of a line before the Setup section
  kBracketSeek,  // the header's outcome is fixed; a "]" later on the line sets it
  kKeyName,
  kKeySeek,  // the name ended at a NUL and matches a key: looking for its "="
  kValue,
  kIgnored,  // nothing further on the line changes a value
};

// A name being matched against a set of ASCII names, unit by unit, without keeping
// its text: `candidates` holds those that the name so far spells, case aside.
struct IniNameMatch {
  uint64_t candidates = 0;
  uint32_t length = 0;        // units up to the last non-blank, leading blanks skipped
  bool blankPending = false;  // blanks after the last non-blank
  bool cut = false;           // ended at a NUL; later units change nothing
};

// The value text of the key line being read.
struct IniValueText {
  std::size_t key = 0;
  uint64_t length = 0;         // units after the leading blanks, stored or not
  uint64_t trimmedLength = 0;  // up to the last non-blank, or all before a NUL
  char16_t lastKept = 0;       // the unit that ends the trimmed or cut text
  char16_t last = 0;           // the last unit added
  // The first units: an opening quote and the kMaxValueLength units kept after it.
  // Unset at the start: a unit is read only below `length`.
  std::array<char16_t, kMaxValueLength + 1> head;
};

// Working state of one reading; its fields belong to the functions below.
struct IniLines {
  std::span<const std::u16string_view> keys;
  // The found value texts, one slot per key, final once found; a slot's units past
  // its length are unset.
  std::array<std::array<char16_t, kMaxValueLength>, kMaxIniKeys> valueUnits;
  std::array<uint16_t, kMaxIniKeys> valueLengths{};
  uint64_t unfound = 0;  // bit i: keys[i] not found yet
  // [u]: bit i set when keys[i] starts with ASCII u, upper case; kMaxIniKeys bits.
  std::array<uint8_t, 128> keyStarts{};
  IniSection section = IniSection::kBeforeSetup;
  IniLinePart part = IniLinePart::kLineStart;
  IniHeader header = IniHeader::kNone;       // what the line is if it ended now
  IniHeader nextBracket = IniHeader::kNone;  // in kBracketSeek: what a "]" makes it
  IniNameMatch name;
  IniValueText value;
};

// Prepares `lines`, fresh or used before, to find the values of `keys`: at most
// kMaxIniKeys non-empty ASCII names without blanks, NUL, "=", "[" or "]", which
// must outlive the reading. Allocates nothing.
void StartIniLines(IniLines& lines, std::span<const std::u16string_view> keys);

// Walks the next code unit of the text. Whatever the text, this is the reading: the
// byte-level fast paths (ini_fast_paths.h) only ever stand in for it.
void WalkIniUnit(IniLines& lines, char16_t unit);

// Ends the text: the last line ends.
void FinishIniLines(IniLines& lines);

// True when no further unit can change a value: every key is found or the first
// "Setup" section has ended.
bool IniLinesSettled(const IniLines& lines);

}  // namespace torvik
