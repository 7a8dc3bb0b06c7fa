// SPDX-License-Identifier: MIT
#include "facts/info_facts.h"

namespace torvik::facts {

std::vector<SettingLine> SettingLines(const SettingValues& sent, const SettingsReading& reading,
                                      bool freshModule) {
  std::vector<SettingLine> lines;
  for (std::size_t key = 0; key < kSettingCount; ++key) {
    SettingLine line;
    line.key = std::string(kSettingKeys[key]);
    if (!sent[key]) {
      line.value = key == kBigHoleKey ? (reading.settings.bigHole ? "1" : "0")
                                      : std::string(kSettingDefaults[key]);
      line.note = key == kBigHoleKey && freshModule
                      ? "default (a freshly loaded module starts with 0)"
                      : "default";
    } else {
      line.value = *sent[key];
      for (const ValueCheck& check : reading.checks) {
        if (check.key == key && !check.read) {
          line.note = "default (text not read), the module uses " + check.used;
        }
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string SelfIntersectionText(std::optional<int64_t> facePairs) {
  if (!facePairs) return "not checked (the surface is not a 2-manifold)";
  if (*facePairs == 0) return "none";
  return std::to_string(*facePairs) +
         (*facePairs == 1 ? " face pair crosses" : " face pairs cross");
}

}  // namespace torvik::facts
