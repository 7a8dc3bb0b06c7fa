// SPDX-License-Identifier: MIT
#include "facts/settings_file_verdict.h"

#include "settings/settings_file_limit.h"

namespace torvik::facts {

SettingsFileCheck EmptySettingsFileName() {
  return {SettingsFileVerdict::kNameNotGiven, "an empty path names no file"};
}

SettingsFileCheck NotRegularSettingsFile(std::string_view kind) {
  return {SettingsFileVerdict::kNotRegular,
          "it is " + std::string(kind) + ", and the module reads only regular files"};
}

SettingsFileCheck CheckSettingsFileSize(uint64_t size) {
  if (IsSettingsFileSize(size)) return {};
  const std::string limit = std::to_string(kMaxSettingsFileBytes >> 20) + " MiB";
  if (size == 0) {
    return {SettingsFileVerdict::kEmpty,
            "it is empty, and the module reads settings files of 1 byte to " + limit};
  }
  return {SettingsFileVerdict::kTooLarge,
          "it holds " + std::to_string(size) +
              " bytes, and the module reads settings files of at most " + limit + " (" +
              std::to_string(kMaxSettingsFileBytes) + " bytes)"};
}

}  // namespace torvik::facts
