// SPDX-License-Identifier: MIT
// The platform's side of the hosts' settings-file check: what the path names, looked
// at by that platform module's own rules. One .cpp per platform implements it
// (settings_file_check_posix.cpp, settings_file_check_windows.cpp); torvik_host.cpp
// builds the C interface on it, once for every platform.
#pragma once

#include <string>

#include "facts/settings_file_verdict.h"
#include "torvik/torvik_host.h"

namespace torvik::host::platform {

// How the look at a path went before the module's rules could be asked.
enum class Looked {
  kChecked,  // the system described the file: `check` holds the module's verdict
  kMissing,  // nothing has the name
  kFailed,   // the system could not say, or the file cannot be read: `check.reason` why
};

struct SettingsFileLook {
  Looked looked = Looked::kChecked;
  facts::SettingsFileCheck check;
};

// Looks at the NUL-terminated `path` (non-null) without opening anything but a regular
// file, and tells what the module would make of it.
SettingsFileLook LookAtSettingsFile(const TorvikPathChar* path);

}  // namespace torvik::host::platform
