// The six settings keys as the host knows them, and the text of a settings file:
// reading the values of a [Setup] section, writing one.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "cli/setup_lines.h"

namespace torvik::cli {

// What the module assumes for a key the file does not set. BigHole is the exception
// there: the module keeps the previous call's value, which in a freshly loaded
// module, as each host run has, is false.
inline constexpr std::array<std::string_view, kSettingCount> kSettingDefaults = {"0",    "0", "32",
                                                                                 "20.0", "0", "0"};

// Index of `name` in kSettingKeys, compared case-insensitively in ASCII letters.
std::optional<std::size_t> SettingIndex(std::string_view name);

// The Setup values of a settings file's bytes, read the way the module reads them
// (cli/setup_lines.h): UTF-8 with or without BOM, or UTF-16 with its BOM.
SettingValues ReadSetupValues(std::string_view bytes);

// A settings file holding a [Setup] section with the values that are set.
std::string SetupFileText(const SettingValues& values);

}  // namespace torvik::cli
