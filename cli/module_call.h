// SPDX-License-Identifier: MIT
// One generation as a host runs it: ask the module its name, hand it the settings
// file's path and a zero-filled buffer, read the grid back.
#pragma once

#include <filesystem>
#include <string>

#include "loader/module_loader.h"
#include "mesh/grid.h"

namespace torvik::cli {

struct Generation {
  std::string pluginName;  // what PluginNameKV7 returned, as UTF-8
  mesh::Grid grid;
};

// Calls PluginNameKV7, then PluginExecKV7 with the path of `settingsFile` (as
// NUL-terminated UTF-16) and a fresh buffer of kMeshBufferBytes zero bytes. Returns
// false with the reason in `error` when the grid read back is unusable.
bool Generate(const loader::LoadedModule& module, const std::filesystem::path& settingsFile,
              Generation& generation, std::string& error);

}  // namespace torvik::cli
