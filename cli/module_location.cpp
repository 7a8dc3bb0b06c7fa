// SPDX-License-Identifier: MIT
#include "cli/module_location.h"

#include <system_error>

// The installed module's folder relative to the executable's (the install layout,
// cmake/TorvikInstallDirs.cmake).
#ifndef TORVIK_MODULEDIR_FROM_BINDIR
#error "TORVIK_MODULEDIR_FROM_BINDIR names the installed module's folder"
#endif

namespace torvik::cli {

std::filesystem::path DefaultModuleFile(const std::filesystem::path& executableDirectory) {
  const std::filesystem::path beside = executableDirectory / "Torvik.kvp";
  const std::filesystem::path installed =
      (executableDirectory / TORVIK_MODULEDIR_FROM_BINDIR / "Torvik.kvp").lexically_normal();
  // Whatever lies beside the executable is taken, a broken link or a file that is no
  // module too, so that the error names it rather than another module being loaded.
  std::error_code ignored;
  if (std::filesystem::symlink_status(beside, ignored).type() !=
      std::filesystem::file_type::not_found)
    return beside;
  if (std::filesystem::exists(installed, ignored)) return installed;
  return beside;
}

}  // namespace torvik::cli
