#include "tests/host_library/host_library.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <system_error>

#include "loader/library_seam.h"
#include "loader/module_loader.h"

namespace torvik::test {

HostExportAddress HostExport(const char* name) {
  static void* const library = [] {
    const std::filesystem::path file = loader::ExecutableDirectory() / TORVIK_HOST_LIBRARY_FILE;
    std::string reason;
    void* const opened = loader::platform::OpenLibrary(file, reason);
    if (opened == nullptr) {
      ADD_FAILURE() << "cannot load " << file.string() << ": " << reason;
      std::abort();
    }
    return opened;
  }();
  const HostExportAddress found = loader::platform::FindExport(library, name);
  if (found == nullptr) {
    ADD_FAILURE() << "the hosts' library lacks " << name;
    std::abort();
  }
  return found;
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
