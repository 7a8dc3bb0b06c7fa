#include "cli/settings_plan.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "cli/file_system.h"
#include "facts/settings_text.h"

namespace torvik::cli {
namespace {

bool ReadWholeFile(const std::filesystem::path& file, std::string& bytes, std::string& error) {
  std::error_code code;
  if (std::filesystem::is_directory(file, code)) {
    error = "cannot read settings file " + file.string() + ": it is a directory";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read settings file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = "cannot read settings file " + file.string();
    return false;
  }
  return true;
}

}  // namespace

bool PlanSettings(const CommandLine& line, SettingsPlan& plan, std::string& error) {
  plan = {};
  if (line.settingsFile) {
    std::string bytes;
    if (!ReadWholeFile(*line.settingsFile, bytes, error)) return false;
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
    plan.file = std::filesystem::absolute(*line.settingsFile);
    return true;
  }
  plan.temporary = true;
  // With nothing to send the module gets an empty file: its built-in defaults.
  const bool nothingSent = !line.settingsFile && !anyKnownSet;
  const std::string text = nothingSent ? std::string() : facts::SetupFileText(plan.sent);
  // What the module finds there: a --set value loses its surrounding blanks and quotes.
  plan.sent = facts::ReadSetupValues(text);
  return WriteTemporaryFile(text, plan.file, error);
}

void RemoveTemporary(const SettingsPlan& plan) {
  if (!plan.temporary) return;
  std::error_code ignored;
  std::filesystem::remove(plan.file, ignored);
}

}  // namespace torvik::cli
