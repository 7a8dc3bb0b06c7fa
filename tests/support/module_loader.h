// The test side's way of loading the module: the platform's own loader, as a host
// uses it (dlopen on POSIX, LoadLibraryW on Windows).
#pragma once

#include <filesystem>
#include <string>

#include "plugin/torvik_plugin.h"

namespace torvik::test {

struct LoadedModule {
  void* handle = nullptr;
  PluginNameKV7Function name = nullptr;
  PluginExecKV7Function exec = nullptr;
};

// Loads the module file and looks up both exports. On failure returns a module
// with a null handle and puts the loader's reason into `error`.
LoadedModule LoadModule(const std::filesystem::path& file, std::string& error);

// Unloads a module that LoadModule returned.
void UnloadModule(LoadedModule& module);

// Directory of the running executable (where the build puts Torvik.kvp).
std::filesystem::path ExecutableDirectory();

}  // namespace torvik::test
