#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "tests/support/module_loader.h"

namespace torvik::test {

LoadedModule LoadModule(const std::filesystem::path& file, std::string& error) {
  LoadedModule module;
  module.handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module.handle == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "dlopen failed";
    return module;
  }
  module.name = reinterpret_cast<PluginNameKV7Function>(dlsym(module.handle, "PluginNameKV7"));
  module.exec = reinterpret_cast<PluginExecKV7Function>(dlsym(module.handle, "PluginExecKV7"));
  if (module.name == nullptr || module.exec == nullptr) {
    error = "the module lacks PluginNameKV7 or PluginExecKV7";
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

}  // namespace torvik::test
