#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "loader/module_loader.h"

namespace torvik::loader {

LoadedModule LoadModule(const std::filesystem::path& file, std::string& error) {
  // A name without a slash would make dlopen search the library path instead of
  // taking the file the user named.
  std::filesystem::path where = file;
  if (!where.has_parent_path()) where = std::filesystem::path(".") / where;
  LoadedModule module;
  dlerror();
  module.handle = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module.handle == nullptr) {
    const char* reason = dlerror();
    error = "cannot load module " + file.string() + ": " +
            (reason != nullptr ? reason : "unknown reason");
    return module;
  }
  module.name = reinterpret_cast<PluginNameKV7Function>(dlsym(module.handle, "PluginNameKV7"));
  module.exec = reinterpret_cast<PluginExecKV7Function>(dlsym(module.handle, "PluginExecKV7"));
  if (module.name == nullptr || module.exec == nullptr) {
    error = "module " + file.string() + " does not export " +
            (module.name == nullptr ? "PluginNameKV7" : "PluginExecKV7");
    UnloadModule(module);
  }
  return module;
}

void UnloadModule(LoadedModule& module) {
  if (module.handle != nullptr) dlclose(module.handle);
  module = {};
}

std::filesystem::path ExecutableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::filesystem::current_path();
  return std::filesystem::path(std::string(buffer, static_cast<std::size_t>(length))).parent_path();
}

}  // namespace torvik::loader
