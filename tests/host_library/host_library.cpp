// SPDX-License-Identifier: MIT
#include "tests/host_library/host_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <system_error>

#include "loader/library_seam.h"
#include "loader/module_loader.h"
#include "tests/host_library/library_export.h"

namespace torvik::test {

LibraryExportAddress LibraryExport(const char* libraryFile, const char* name) {
  static std::mutex guard;
  static std::map<std::string, void*> opened;  // loaded once each, for the process
  void* library = nullptr;
  {
    const std::lock_guard<std::mutex> lock(guard);
    void*& slot = opened[libraryFile];
    if (slot == nullptr) {
      const std::filesystem::path file = loader::ExecutableDirectory() / libraryFile;
      std::string reason;
      slot = loader::platform::OpenLibrary(file, reason);
      if (slot == nullptr) {
        ADD_FAILURE() << "cannot load " << file.string() << ": " << reason;
        std::abort();
      }
    }
    library = slot;
  }
  const LibraryExportAddress found = loader::platform::FindExport(library, name);
  if (found == nullptr) {
    ADD_FAILURE() << libraryFile << " lacks " << name;
    std::abort();
  }
  return found;
}

HostExportAddress HostExport(const char* name) {
  return LibraryExport(TORVIK_HOST_LIBRARY_FILE, name);
}

TorvikCheckSettingsFileFunction CheckSettingsFileExport() {
  static const auto check =
      reinterpret_cast<TorvikCheckSettingsFileFunction>(HostExport("TorvikCheckSettingsFile"));
  return check;
}

HostCheck CheckSettingsFile(const TorvikPathChar* path) {
  char reason[TORVIK_SETTINGS_FILE_REASON_SIZE];
  const int verdict = CheckSettingsFileExport()(path, reason, sizeof reason);
  return {verdict, reason};
}

// Made on first use, removed with what it holds when the process ends.
struct ScratchDirectory {
  std::filesystem::path where;
  ScratchDirectory() {
    std::random_device seed;
    where =
        std::filesystem::temp_directory_path() / ("torvik-host-library-" + std::to_string(seed()));
    std::filesystem::create_directories(where);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(where, ignored);
  }
};

const std::filesystem::path& HostScratchDirectory() {
  static const ScratchDirectory directory;
  return directory.where;
}

}  // namespace torvik::test
