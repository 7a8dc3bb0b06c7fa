// SPDX-License-Identifier: MIT
// The facts a host lists about one run (the command line's --info): each setting as
// sent with what the module makes of it, and whether the surface crosses itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "facts/setting_keys.h"
#include "facts/value_checks.h"

namespace torvik::facts {

struct SettingLine {
  std::string key;    // "Count"
  std::string value;  // the text sent, or the module's default when none was sent
  std::string note;   // "" (sent and read), "default", "default (text not read), ..."
};

// One line per key in kSettingKeys order. A key not sent shows its default with the
// note "default" (BigHole: "default (a freshly loaded module starts with 0)" when
// `freshModule`); a text the module does not read shows the text with the note
//   default (text not read), the module uses 32
std::vector<SettingLine> SettingLines(const SettingValues& sent, const SettingsReading& reading,
                                      bool freshModule = true);

// Whether the surface crosses itself: "none" for 0 pairs, "N face pairs cross" for
// more, and for a surface that was not checked (an edge with more than two faces,
// or no face at all) "not checked (the surface is not a 2-manifold)".
std::string SelfIntersectionText(std::optional<int64_t> facePairs);

}  // namespace torvik::facts
