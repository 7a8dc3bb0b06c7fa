// SPDX-License-Identifier: MIT
// Internal to the settings reader: the rules of ini_lines.h that both of its walkers
// apply, the unit walker (ini_lines.cpp) and the byte-level fast paths
// (ini_fast_paths.cpp). Each is written once, here, so that the fast paths take a
// unit for what the walker takes it for.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/ini_lines.h"

namespace torvik::ini_rules {

inline constexpr std::array<std::u16string_view, 1> kSetupSection = {u"Setup"};
inline constexpr uint64_t kSetupBit = 1;
// Stands for a unit above U+007F whose value does not matter: no blank, no quote.
inline constexpr char16_t kSomeUnit = 0xFFFD;

inline bool IsLineEnd(char16_t unit) { return unit == u'\r' || unit == u'\n'; }

inline bool IsBlank(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f' || unit == 0x1A;
}

inline char16_t AsciiUpper(char16_t unit) {
  return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

// The keys not found yet that start with `unit`, case aside: a bit per key.
inline uint64_t KeysStartingWith(const IniLines& lines, char16_t unit) {
  const char16_t upper = AsciiUpper(unit);
  return upper < lines.keyStarts.size() ? lines.keyStarts[upper] & lines.unfound : 0;
}

inline bool MayStartKey(const IniLines& lines, char16_t unit) {
  return KeysStartingWith(lines, unit) != 0;
}

inline bool ValueHeadFull(const IniValueText& value) { return value.length >= value.head.size(); }

inline void AddValueUnit(IniValueText& value, char16_t unit) {
  const bool blank = IsBlank(unit);
  if (value.length == 0 && blank) return;
  if (!ValueHeadFull(value)) value.head[static_cast<std::size_t>(value.length)] = unit;
  ++value.length;
  value.last = unit;
  if (!blank) {
    value.trimmedLength = value.length;
    value.lastKept = unit;
  }
}

// The value of keys[key] is found: its first kMaxValueLength units of `text`, UTF-16
// units or ASCII bytes (each the unit of its value).
template <typename Unit>
void Found(IniLines& lines, std::size_t key, const Unit* text, std::size_t length) {
  length = std::min(length, kMaxValueLength);
  std::copy_n(text, length, lines.valueUnits[key].data());
  lines.valueLengths[key] = static_cast<uint16_t>(length);
  lines.unfound &= ~(uint64_t{1} << key);
}

// The value of keys[key] is found, and empty: a key line without "=".
inline void FoundEmpty(IniLines& lines, std::size_t key) {
  lines.valueLengths[key] = 0;
  lines.unfound &= ~(uint64_t{1} << key);
}

}  // namespace torvik::ini_rules
