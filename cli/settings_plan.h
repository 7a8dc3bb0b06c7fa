// SPDX-License-Identifier: MIT
// Which settings file the module gets: the user's own, or a private copy with no name
// on disk holding the --set values merged over the user's, or an empty one for the
// defaults.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/file_system.h"
#include "facts/setting_keys.h"

namespace torvik::cli {

struct SettingsPlan {
  std::filesystem::path file;  // the path handed to the module
  AnonymousFile copy;          // the file `file` opens when it is ours (/proc/self/fd/N)
  facts::SettingValues sent;   // the Setup values the module finds in `file`, as it finds them
  std::vector<std::string> warnings;
};

// Reads the user's settings file, if one is named, as the module reads it
// (ReadSettingsFile: a file the module would not read, or whose name it cannot be
// given, ends the plan), merges the --set values over its Setup values (--set wins; a
// key the module does not know is warned about and left out), and makes the private
// copy when the module cannot be given the user's file as it is. Returns false with
// one line in `error` when the file is not one the module reads, cannot be read, or
// the copy cannot be made. Reads nothing but the settings file and writes no file.
bool PlanSettings(const CommandLine& line, SettingsPlan& plan, std::string& error);

// Closes the private copy of a plan, if it made one: it is then gone.
void RemoveTemporary(SettingsPlan& plan);

}  // namespace torvik::cli
