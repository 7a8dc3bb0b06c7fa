// SPDX-License-Identifier: MIT
// The six settings keys, what the module assumes for a key it does not find, and
// the value texts a host sends.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/shape_settings.h"

namespace torvik::facts {

inline constexpr std::size_t kSettingCount = 6;
inline constexpr std::array<std::string_view, kSettingCount> kSettingKeys = {
    "AspectRate", "Type", "Count", "Depth", "Crystal", "BigHole"};
// Indices into kSettingKeys.
inline constexpr std::size_t kAspectRateKey = 0;
inline constexpr std::size_t kTypeKey = 1;
inline constexpr std::size_t kCountKey = 2;
inline constexpr std::size_t kDepthKey = 3;
inline constexpr std::size_t kCrystalKey = 4;
inline constexpr std::size_t kBigHoleKey = 5;

// What the module assumes for a key the file does not set. BigHole is the exception
// there: the module keeps the previous call's value, which in a freshly loaded
// module, as each command-line run has, is false.
inline constexpr std::array<std::string_view, kSettingCount> kSettingDefaults = {"0",    "0", "32",
                                                                                 "20.0", "0", "0"};

// The number a plain decimal text spells ("32", "20.0": digits with at most one
// point), exactly for the few digits of a default.
constexpr double PlainDecimalValue(std::string_view text) {
  double digits = 0.0;
  double scale = 1.0;
  bool point = false;
  for (const char c : text) {
    if (c == '.') {
      point = true;
      continue;
    }
    digits = digits * 10.0 + static_cast<double>(c - '0');
    if (point) scale *= 10.0;
  }
  return digits / scale;
}

// The texts are the module's own defaults (settings/shape_settings.h), as the hosts
// write them.
static_assert(PlainDecimalValue(kSettingDefaults[kCountKey]) == kDefaultCount);
static_assert(PlainDecimalValue(kSettingDefaults[kDepthKey]) == kDefaultDepth);

// One optional value text per key, in kSettingKeys order, in UTF-8: the texts the
// module finds in the settings file (surrounding blanks and quotes already gone).
using SettingValues = std::array<std::optional<std::string>, kSettingCount>;

// Index of `name` in kSettingKeys, compared case-insensitively in ASCII letters.
std::optional<std::size_t> SettingIndex(std::string_view name);

}  // namespace torvik::facts
