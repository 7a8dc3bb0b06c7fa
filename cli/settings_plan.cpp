// SPDX-License-Identifier: MIT
#include "cli/settings_plan.h"

#include "facts/settings_text.h"
#include "settings/settings_file_limit.h"

namespace torvik::cli {

bool PlanSettings(const CommandLine& line, SettingsPlan& plan, std::string& error) {
  plan = {};
  std::filesystem::path userFile;
  if (line.settingsFile) {
    // The module gets the absolute path, so that is the name checked and read.
    std::error_code code;
    userFile = std::filesystem::absolute(*line.settingsFile, code);
    if (code) {
      error = "cannot read settings file " + line.settingsFile->string() + ": " + code.message();
      return false;
    }
    std::string bytes;
    if (!ReadSettingsFile(userFile, line.settingsFile->string(), bytes, error)) return false;
    plan.sent = facts::ReadSetupValues(bytes);
  }
  bool anyKnownSet = false;
  for (const auto& [key, value] : line.sets) {
    const std::optional<std::size_t> index = facts::SettingIndex(key);
    if (!index) {
      plan.warnings.push_back("unknown setting " + key +
                              " ignored (the module reads AspectRate, "
                              "Type, Count, Depth, Crystal and BigHole)");
      continue;
    }
    plan.sent[*index] = value;
    anyKnownSet = true;
  }
  if (line.settingsFile && !anyKnownSet) {
    plan.file = userFile;
    return true;
  }
  // With nothing to send the module gets an empty file: its built-in defaults.
  const bool nothingSent = !line.settingsFile && !anyKnownSet;
  const std::string text = nothingSent ? std::string() : facts::SetupFileText(plan.sent);
  // What the module finds there: a --set value loses its surrounding blanks and quotes.
  plan.sent = facts::ReadSetupValues(text);
  // Out of reach of a command line (one argument holds at most 128 KiB on Linux), but
  // the copy must be a file the module reads as much as the user's.
  if (!text.empty() && !IsSettingsFileSize(text.size())) {
    error = "the settings given with --set make a file of " + std::to_string(text.size()) +
            " bytes, more than the module reads";
    return false;
  }
  if (!plan.copy.Make(text, error)) return false;
  plan.file = plan.copy.path();
  return true;
}

void RemoveTemporary(SettingsPlan& plan) { plan.copy.Close(); }

}  // namespace torvik::cli
