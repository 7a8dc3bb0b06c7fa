// SPDX-License-Identifier: MIT
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "loader/library_seam.h"
#include "loader/module_loader.h"

namespace torvik::loader {

namespace platform {

void* OpenLibrary(const std::filesystem::path& file, std::string& reason) {
  // A name without a slash would make dlopen search the library path instead of
  // taking the file the user named.
  std::filesystem::path where = file;
  if (!where.has_parent_path()) where = std::filesystem::path(".") / where;
  // dlopen opens whatever the name stands for and waits on a FIFO for a writer that
  // may never come: only a regular file is handed to it.
  struct stat status {};
  if (stat(where.c_str(), &status) != 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  if (!S_ISREG(status.st_mode)) {
    reason = "not a regular file";
    return nullptr;
  }
  dlerror();
  void* const library = dlopen(where.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* const text = dlerror();
    reason = text != nullptr ? text : "unknown reason";
  }
  return library;
}

ExportAddress FindExport(void* library, const char* name) {
  return reinterpret_cast<ExportAddress>(dlsym(library, name));
}

void CloseLibrary(void* library) { dlclose(library); }

}  // namespace platform

std::filesystem::path ExecutableDirectory() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return std::filesystem::current_path();
  return std::filesystem::path(std::string(buffer, static_cast<std::size_t>(length))).parent_path();
}

}  // namespace torvik::loader
