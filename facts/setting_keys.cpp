// SPDX-License-Identifier: MIT
#include "facts/setting_keys.h"

#include "facts/setup_lines.h"

namespace torvik::facts {

std::optional<std::size_t> SettingIndex(std::string_view name) {
  for (std::size_t k = 0; k < kSettingCount; ++k) {
    if (SameSettingName(name, kSettingKeys[k])) return k;
  }
  return std::nullopt;
}

}  // namespace torvik::facts
