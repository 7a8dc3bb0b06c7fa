// SPDX-License-Identifier: MIT
// The host's way of loading the module: the platform's own loader, the two exports
// looked up by name and cast to the pointer types the module's header declares. The
// tests and the benchmarks load the module through it too.
#pragma once

#include <filesystem>
#include <string>

#include "torvik/torvik_plugin.h"

namespace torvik::loader {

struct LoadedModule {
  void* handle = nullptr;
  PluginNameKV7Function name = nullptr;
  PluginExecKV7Function exec = nullptr;
};

// Loads `file` and looks up PluginNameKV7 and PluginExecKV7. On success returns a
// module whose three fields are set; on failure returns a module with a null handle
// (nothing stays loaded) and puts one line saying why into `error`.
LoadedModule LoadModule(const std::filesystem::path& file, std::string& error);

// Unloads a module that LoadModule returned; leaves `module` empty.
void UnloadModule(LoadedModule& module);

// Directory of the running executable, where the build puts Torvik.kvp; the current
// directory when the platform cannot tell.
std::filesystem::path ExecutableDirectory();

}  // namespace torvik::loader
