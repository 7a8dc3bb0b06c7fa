// SPDX-License-Identifier: MIT
// The hosts' library as a host reaches it: the built file beside the test executable,
// loaded once for the process through the platform's loader (dlopen, LoadLibraryW),
// and its export looked up by name and cast to the header's pointer type.
#pragma once

#include <filesystem>
#include <string>
#include <type_traits>

#include "tests/host_library/library_export.h"
#include "torvik/torvik_host.h"

namespace torvik::test {

// A path as the library takes it is the platform's own file-name string.
static_assert(std::is_same_v<std::filesystem::path::value_type, TorvikPathChar>);
using HostPath = std::filesystem::path::string_type;

// The export `name` of the library beside the test executable (loaded once).
using HostExportAddress = LibraryExportAddress;
HostExportAddress HostExport(const char* name);

// TorvikCheckSettingsFile of the library beside the test executable.
TorvikCheckSettingsFileFunction CheckSettingsFileExport();

struct HostCheck {
  int verdict;
  std::string reason;
};

// One call with a reason buffer of TORVIK_SETTINGS_FILE_REASON_SIZE bytes.
HostCheck CheckSettingsFile(const TorvikPathChar* path);
inline HostCheck CheckSettingsFile(const std::filesystem::path& file) {
  return CheckSettingsFile(file.c_str());
}

// A private directory for this process's files.
const std::filesystem::path& HostScratchDirectory();

}  // namespace torvik::test
