#include "tests/host_library/host_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <system_error>

#include "loader/library_seam.h"
#include "loader/module_loader.h"

namespace torvik::test {

TorvikCheckSettingsFileFunction CheckSettingsFileExport() {
  static const TorvikCheckSettingsFileFunction check = [] {
    const std::filesystem::path file = loader::ExecutableDirectory() / TORVIK_HOST_LIBRARY_FILE;
    std::string reason;
    void* const library = loader::platform::OpenLibrary(file, reason);
    if (library == nullptr) {
      ADD_FAILURE() << "cannot load " << file.string() << ": " << reason;
      std::abort();
    }
    const auto found = loader::platform::FindExport(library, "TorvikCheckSettingsFile");
    if (found == nullptr) {
      ADD_FAILURE() << file.string() << " lacks TorvikCheckSettingsFile";
      std::abort();
    }
    return reinterpret_cast<TorvikCheckSettingsFileFunction>(found);
  }();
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
