// SPDX-License-Identifier: MIT
#include "loader/module_loader.h"

#include "loader/library_seam.h"

namespace torvik::loader {
namespace {

// The export `name` as the contract header's pointer type `Function`; null when the
// library lacks it.
template <typename Function>
Function ExportOf(void* library, const char* name) {
  return reinterpret_cast<Function>(platform::FindExport(library, name));
}

}  // namespace

LoadedModule LoadModule(const std::filesystem::path& file, std::string& error) {
  LoadedModule module;
  std::string reason;
  module.handle = platform::OpenLibrary(file, reason);
  if (module.handle == nullptr) {
    error = "cannot load module " + file.string() + ": " + reason;
    return module;
  }
  module.name = ExportOf<PluginNameKV7Function>(module.handle, "PluginNameKV7");
  module.exec = ExportOf<PluginExecKV7Function>(module.handle, "PluginExecKV7");
  if (module.name == nullptr || module.exec == nullptr) {
    error = "module " + file.string() + " does not export " +
            (module.name == nullptr ? "PluginNameKV7" : "PluginExecKV7");
    UnloadModule(module);
  }
  return module;
}

void UnloadModule(LoadedModule& module) {
  if (module.handle != nullptr) platform::CloseLibrary(module.handle);
  module = {};
}

}  // namespace torvik::loader
