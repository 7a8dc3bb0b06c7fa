// SPDX-License-Identifier: MIT
// The text of a settings file as a host of ours reads and writes it: the values of
// a [Setup] section, read; a file holding them, written.
#pragma once

#include <string>
#include <string_view>

#include "facts/setting_keys.h"
#include "facts/setup_lines.h"
#include "facts/value_checks.h"

namespace torvik::facts {

// The Setup values of a settings file's bytes, read the way the module reads them
// (facts/setup_lines.h): UTF-8 with or without BOM, or UTF-16 with its BOM.
SettingValues ReadSetupValues(std::string_view bytes);

// A settings file holding a [Setup] section with the values that are set.
std::string SetupFileText(const SettingValues& values);

// The whole settings file for one call: every key, BigHole too (the one setting the
// module carries from its previous call, so that a call never depends on the one
// before it), Depth as DepthText writes it (finite), the flags as 0 or 1.
std::string SettingsFileText(const ModuleSettings& settings);

}  // namespace torvik::facts
