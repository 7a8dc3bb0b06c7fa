// SPDX-License-Identifier: MIT
// The POSIX look: stat of the name (which opens nothing), the POSIX module's rules
// through facts::CheckSettingsFile, then whether this process may read the file,
// asked of the system rather than by opening it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "facts/settings_file_check.h"
#include "host/settings_file_seam.h"

namespace torvik::host::platform {
namespace {

std::string SystemReason(int error) { return std::generic_category().message(error); }

}  // namespace

SettingsFileLook LookAtSettingsFile(const char* path) {
  const std::string_view name(path);
  if (auto check = facts::CheckSettingsFileName(name);
      check.verdict != facts::SettingsFileVerdict::kRead) {
    return {Looked::kChecked, std::move(check)};
  }
  struct stat status {};
  if (stat(path, &status) != 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return {Looked::kMissing, {{}, "it does not exist"}};
    return {Looked::kFailed, {{}, "it cannot be looked at: " + SystemReason(error)}};
  }
  facts::SettingsFileCheck check = facts::CheckSettingsFile(name, status);
  if (check.verdict != facts::SettingsFileVerdict::kRead)
    return {Looked::kChecked, std::move(check)};
  // The module's open would fail as quietly as a missing file.
  if (faccessat(AT_FDCWD, path, R_OK, AT_EACCESS) != 0) {
    return {Looked::kFailed, {{}, "it cannot be read: " + SystemReason(errno)}};
  }
  return {};
}

}  // namespace torvik::host::platform
