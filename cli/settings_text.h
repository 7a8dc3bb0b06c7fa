// The six settings keys as the host knows them, and the text of a settings file:
// reading the values of a [Setup] section, writing one.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace torvik::cli {

inline constexpr std::size_t kSettingCount = 6;
inline constexpr std::array<std::string_view, kSettingCount> kSettingKeys = {
    "AspectRate", "Type", "Count", "Depth", "Crystal", "BigHole"};
// What the module assumes for a key the file does not set. BigHole is the exception
// there: the module keeps the previous call's value, which in a freshly loaded
// module, as each host run has, is false.
inline constexpr std::array<std::string_view, kSettingCount> kSettingDefaults = {"0",    "0", "32",
                                                                                 "20.0", "0", "0"};

// One optional value text per key, in kSettingKeys order.
using SettingValues = std::array<std::optional<std::string>, kSettingCount>;

// Index of `name` in kSettingKeys, compared case-insensitively in ASCII letters.
std::optional<std::size_t> SettingIndex(std::string_view name);

// The Setup values of a settings file's bytes, read the way the module reads them:
//   line    = blanks ( ";" any | "[" name "]" any | name "=" value | any )
//   blanks  = { " " | TAB }, trimmed around names and values
// Section and key names match case-insensitively; only the first [Setup] section
// counts and in it the first line of a key; a value loses one pair of surrounding
// quotes. UTF-8 (with or without BOM) or UTF-16 with its BOM; lines end at LF, CR
// LF or CR.
SettingValues ReadSetupValues(std::string_view bytes);

// A settings file holding a [Setup] section with the values that are set.
std::string SetupFileText(const SettingValues& values);

}  // namespace torvik::cli
