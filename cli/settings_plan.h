// Which settings file the module gets: the user's own, a private temporary one
// with the --set values merged over the user's, or an empty one for the defaults.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "facts/setting_keys.h"

namespace torvik::cli {

struct SettingsPlan {
  std::filesystem::path file;  // the path handed to the module
  bool temporary = false;      // `file` is ours, to be removed after the call
  facts::SettingValues sent;   // the Setup values the module finds in `file`, as it finds them
  std::vector<std::string> warnings;
};

// Reads the user's settings file, if one is named (it must be a readable regular
// file), merges the --set values over its Setup values (--set wins; a key the
// module does not know is warned about and left out), and writes a temporary file
// when the module cannot be given the user's file as it is. Returns false with one
// line in `error` when the file cannot be read or the temporary file not written.
bool PlanSettings(const CommandLine& line, SettingsPlan& plan, std::string& error);

// Removes the temporary file of a plan, if it made one.
void RemoveTemporary(const SettingsPlan& plan);

}  // namespace torvik::cli
