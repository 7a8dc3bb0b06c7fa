// The six settings keys as the host knows them, and the text of a settings file:
// reading the values of a [Setup] section, writing one.
#pragma once

#include <string>
#include <string_view>

#include "facts/setting_keys.h"
#include "facts/setup_lines.h"

namespace torvik::cli {

using facts::kSettingCount;
using facts::kSettingDefaults;
using facts::kSettingKeys;
using facts::SettingIndex;
using facts::SettingValues;

// The Setup values of a settings file's bytes, read the way the module reads them
// (cli/setup_lines.h): UTF-8 with or without BOM, or UTF-16 with its BOM.
SettingValues ReadSetupValues(std::string_view bytes);

// A settings file holding a [Setup] section with the values that are set.
std::string SetupFileText(const SettingValues& values);

}  // namespace torvik::cli
